# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and the shared helpers come from .ci/run
# What krelvane puts on a system when it is installed, and how it finds its
# data library there: loader paths read with readelf, the bundled stand-in's
# private place, an installed library found each way, and the stand-in's
# pkg-config file. Sourced by .ci/run.

# krelvane's RUNPATH with the bundled stand-in, relocatable.
# shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
origin_runpath='$ORIGIN/../lib/krelvane'

# The RUNPATH (or RPATH) of an ELF file; empty when it has none.
runpath_of() {
    local dynamic
    dynamic=$(readelf -d "$1") || return 1
    sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic"
}

has_runpath() { readelf -d "$1" | grep -qE '\((RUNPATH|RPATH)\)'; }

# Every ELF file under the given folders has no RUNPATH with an empty element
# (which would make the loader search the working directory).
no_empty_runpath_element() {
    local file runpath found=0
    while IFS= read -r -d '' file; do
        readelf -h "$file" >/dev/null 2>&1 || continue
        found=1
        has_runpath "$file" || continue
        runpath=$(runpath_of "$file") || return 1
        case ":$runpath:" in
            *::*) echo "$file: RUNPATH '$runpath' has an empty element"; return 1 ;;
        esac
    done < <(find "$@" -type f -print0)
    [ "$found" = 1 ] || { echo "no ELF file under $*"; return 1; }
}

expect_runpath() {
    local actual
    actual=$(runpath_of "$1") || return 1
    [ "$actual" = "$2" ] || { echo "$1: RUNPATH is '$actual', expected '$2'"; return 1; }
}

expect_no_runpath() {
    ! has_runpath "$1" || { echo "$1 has a RUNPATH: $(runpath_of "$1")"; return 1; }
}

# The build tree's binaries: nothing padded, nothing absolute from the build.
build_tree_loader_paths() {
    built build
    no_empty_runpath_element build
    expect_runpath build/bin/krelvane "$origin_runpath"
    [ -f build/lib/krelvane/libquorvex.so.1 ]
}

# krelvane with the bundled stand-in, installed into a prefix: the stand-in
# only in lib/krelvane/, nothing a build could take for a real library, and
# the prefix can be moved.
bundled_install() {
    local prefix=$scratch/krelvane-prefix stray
    built build
    cmake --install build --prefix "$prefix" >/dev/null
    no_empty_runpath_element "$prefix"
    expect_runpath "$prefix/bin/krelvane" "$origin_runpath"
    stray=$(find "$prefix" -name 'libquorvex*' ! -path "$prefix/lib/krelvane/*" -o \
        -name '*.h' -o -name '*.pc' -o -name '*.cmake' -o -name 'libquorvex.so')
    [ -z "$stray" ] || { echo "a bundled install put these where others look: $stray"; return 1; }
    [ -f "$prefix/lib/krelvane/libquorvex.so.1.0.0" ]
    [ -L "$prefix/lib/krelvane/libquorvex.so.1" ]
    man -l "$prefix/share/man/man1/krelvane.1" >/dev/null
    .ci/deletes-sample "$prefix/bin/krelvane"
    mv "$prefix" "$scratch/moved"
    .ci/deletes-sample "$scratch/moved/bin/krelvane"
}

# The stand-in installed on its own into a prefix the loader does not search,
# then krelvane built against it as against a real one: found through its
# CMake package, through pkg-config alone, and by its files alone.
installed_library() {
    local prefix=$scratch/quorvex-prefix
    cmake -S quorvex -B build-ci/quorvex -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build build-ci/quorvex --parallel >/dev/null
    cmake --install build-ci/quorvex >/dev/null
    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs --cflags quorvex | grep -F -- "-L$prefix/lib"

    built build-ci/system -DKRELVANE_SYSTEM_QUORVEX=ON -DCMAKE_PREFIX_PATH="$prefix"
    expect_library build-ci/system package "$prefix/lib/libquorvex.so.1.0.0"
    ctest --test-dir build-ci/system --output-on-failure
    ldd build-ci/system/bin/krelvane | grep -F "libquorvex.so.1 => $prefix/lib/"
    cmake --install build-ci/system --prefix "$scratch/system-krelvane" >/dev/null
    no_empty_runpath_element build-ci/system "$scratch/system-krelvane"
    expect_runpath build-ci/system/bin/krelvane "$prefix/lib"
    expect_runpath "$scratch/system-krelvane/bin/krelvane" "$prefix/lib"
    .ci/deletes-sample "$scratch/system-krelvane/bin/krelvane"

    # Without its CMake package: pkg-config alone points the search at it.
    local bare=$scratch/bare-prefix
    cp -a "$prefix" "$bare"
    rm -rf "$bare/lib/cmake"
    PKG_CONFIG_PATH="$bare/lib/pkgconfig" built build-ci/pkg-config -DKRELVANE_SYSTEM_QUORVEX=ON -DBUILD_TESTING=OFF
    expect_library build-ci/pkg-config pkg-config "$bare/lib/libquorvex.so"
    .ci/deletes-sample build-ci/pkg-config/bin/krelvane

    # Its header and library file alone, under Quorvex_ROOT.
    rm -rf "$bare/lib/pkgconfig"
    built build-ci/bare -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT="$bare"
    expect_library build-ci/bare files "$bare/lib/libquorvex.so"
    ctest --test-dir build-ci/bare --output-on-failure
    ldd build-ci/bare/bin/krelvane | grep -F "libquorvex.so.1 => $bare/lib/"
}

# cache_value DIR NAME: what the configuration in DIR chose for NAME.
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# expect_library DIR FOUND_BY LIBRARY: the configuration in DIR chose the
# installed LIBRARY, found by FOUND_BY (package, pkg-config or files).
expect_library() {
    local found_by library
    found_by=$(cache_value "$1" KRELVANE_QUORVEX_FOUND_BY)
    library=$(cache_value "$1" KRELVANE_QUORVEX_LIBRARY)
    [ "$found_by $library" = "$2 $3" ] || { echo "$1: found by $found_by: $library; expected $2: $3"; return 1; }
    echo "$1: data library found by $found_by: $library"
}

# The stand-in installed on its own into folders the loader searches by
# default (/usr and /usr/local), inside a private mount namespace with
# overlays on /usr and /etc, so this machine is left as it was.
default_prefix_library() {
    unshare -m bash .ci/default-prefix-check "$scratch/default-prefix" &&
        [ ! -e /usr/local/lib/libquorvex.so.1 ] && ! ls /usr/lib/*/libquorvex* >/dev/null 2>&1
}

# A library folder with ':' in it would make two RUNPATH elements, the
# second relative to the working directory: configuration refuses it.
odd_library_folder() {
    local prefix="$scratch/odd:lib" log=$scratch/odd.log
    cmake -S quorvex -B build-ci/odd-quorvex -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null
    cmake --build build-ci/odd-quorvex --parallel >/dev/null
    cmake --install build-ci/odd-quorvex >/dev/null
    if cmake -S . -B build-ci/odd -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT="$prefix" \
        -DBUILD_TESTING=OFF >"$log" 2>&1; then
        echo "configuration accepted the library in $prefix/lib"
        return 1
    fi
    log_says "$log" "cannot be written as one RUNPATH element"
}

# ON with nothing installed stops configuration with one clear message.
required_library_missing() {
    local log=$scratch/missing.log
    ! cmake -S . -B build-ci/missing -DKRELVANE_SYSTEM_QUORVEX=ON \
        -DCMAKE_PREFIX_PATH="$scratch/nothing-here" >"$log" 2>&1 &&
        grep -q "KRELVANE_SYSTEM_QUORVEX is ON" "$log" && grep -q "CMAKE_PREFIX_PATH" "$log"
}

# quorvex.pc is right for absolute install folders, inside the prefix and
# outside it, and can be put in a folder of the packager's choosing: a
# compile against it needs nothing but pkg-config.
pkg_config_absolute() {
    local prefix=$scratch/abs-prefix elsewhere=$scratch/abs-elsewhere
    pkg_config_compile build-ci/pc-inside "$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib64" \
        -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include" &&
        pkg_config_compile build-ci/pc-outside "$prefix-2" -DCMAKE_INSTALL_LIBDIR="$elsewhere/lib64" \
            -DCMAKE_INSTALL_INCLUDEDIR="$elsewhere/include" -DQUORVEX_INSTALL_PKGCONFIGDIR=libdata/pkgconfig
}

pkg_config_compile() {
    local dir=$1 prefix=$2 pcdir libdir
    shift 2
    cmake -S quorvex -B "$dir" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null
    cmake --build "$dir" --parallel >/dev/null
    cmake --install "$dir" >/dev/null
    pcdir=$(dirname "$(find "$prefix" -name quorvex.pc)")
    cat "$pcdir/quorvex.pc"
    libdir=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir quorvex)
    cat >"$dir/uses_quorvex.c" <<'C'
#include <quorvex.h>
int main(int argc, char **argv) { return argc == 2 && QVFdelete(argv[1], QVP_DEFAULT) >= 0 ? 0 : 1; }
C
    # shellcheck disable=SC2046 # pkg-config's words are meant to be split
    cc -o "$dir/uses_quorvex" "$dir/uses_quorvex.c" $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs quorvex) \
        -Wl,-rpath,"$libdir"
    .ci/deletes-sample "$dir/uses_quorvex"
}
