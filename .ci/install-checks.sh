# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What krelvane puts on a system when it is installed, checked with the
# packager's tools: loader paths (readelf), hardening (hardening-check),
# reproducibility, large files and the pkg-config file. Sourced by .ci/run,
# which provides $scratch, step and deletes_sample.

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
    no_empty_runpath_element build &&
        expect_runpath build/bin/krelvane '$ORIGIN/../lib/krelvane' &&
        [ -f build/lib/krelvane/libquorvex.so.1 ]
}

# krelvane with the bundled stand-in, installed into a prefix: the stand-in
# only in lib/krelvane/, nothing a build could take for a real library, and
# the prefix can be moved.
bundled_install() {
    local prefix=$scratch/krelvane-prefix stray
    built build
    cmake --install build --prefix "$prefix" >/dev/null &&
        no_empty_runpath_element "$prefix" &&
        expect_runpath "$prefix/bin/krelvane" '$ORIGIN/../lib/krelvane' || return 1
    stray=$(find "$prefix" -name 'libquorvex*' ! -path "$prefix/lib/krelvane/*" -o \
        -name '*.h' -o -name '*.pc' -o -name '*.cmake' -o -name 'libquorvex.so')
    [ -z "$stray" ] || { echo "a bundled install put these where others look: $stray"; return 1; }
    [ -f "$prefix/lib/krelvane/libquorvex.so.1.0.0" ] && [ -L "$prefix/lib/krelvane/libquorvex.so.1" ] &&
        [ -f "$prefix/share/man/man1/krelvane.1" ] &&
        man -l "$prefix/share/man/man1/krelvane.1" >/dev/null &&
        .ci/deletes-sample "$prefix/bin/krelvane" &&
        mv "$prefix" "$scratch/moved" &&
        .ci/deletes-sample "$scratch/moved/bin/krelvane"
}

# The stand-in installed on its own into a prefix the loader does not search,
# then krelvane built against it as against a real one: found through its
# CMake package, through pkg-config alone, and by its files alone.
installed_library() {
    local prefix=$scratch/quorvex-prefix
    cmake -S quorvex -B build-ci/quorvex -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null &&
        cmake --build build-ci/quorvex --parallel >/dev/null &&
        cmake --install build-ci/quorvex >/dev/null &&
        PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs --cflags quorvex | grep -F -- "-L$prefix/lib" &&
        cmake -S . -B build-ci/system -DKRELVANE_SYSTEM_QUORVEX=ON -DCMAKE_PREFIX_PATH="$prefix" |
        grep -F "data library: installed, $prefix/lib/libquorvex.so.1.0.0 (found by its CMake package)" &&
        cmake --build build-ci/system --parallel >/dev/null &&
        ctest --test-dir build-ci/system --output-on-failure &&
        ldd build-ci/system/bin/krelvane | grep -F "libquorvex.so.1 => $prefix/lib/" &&
        cmake --install build-ci/system --prefix "$scratch/system-krelvane" >/dev/null &&
        no_empty_runpath_element build-ci/system "$scratch/system-krelvane" &&
        expect_runpath build-ci/system/bin/krelvane "$prefix/lib" &&
        expect_runpath "$scratch/system-krelvane/bin/krelvane" "$prefix/lib" &&
        .ci/deletes-sample "$scratch/system-krelvane/bin/krelvane" &&
        found_without_its_cmake_package "$prefix"
}

found_without_its_cmake_package() {
    local bare=$scratch/bare-prefix
    cp -a "$1" "$bare" && rm -rf "$bare/lib/cmake" || return 1
    # pkg-config alone points the search at it.
    PKG_CONFIG_PATH="$bare/lib/pkgconfig" cmake -S . -B build-ci/pkg-config \
        -DKRELVANE_SYSTEM_QUORVEX=ON -DBUILD_TESTING=OFF |
        grep -F "data library: installed, $bare/lib/libquorvex.so (found by its header and library file, hinted by pkg-config)" &&
        cmake --build build-ci/pkg-config --parallel >/dev/null &&
        .ci/deletes-sample build-ci/pkg-config/bin/krelvane || return 1
    # Its header and library file alone, under Quorvex_ROOT.
    rm -rf "$bare/lib/pkgconfig" &&
        cmake -S . -B build-ci/bare -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT="$bare" |
        grep -F "data library: installed, $bare/lib/libquorvex.so (found by its header and library file)" &&
        cmake --build build-ci/bare --parallel >/dev/null &&
        ctest --test-dir build-ci/bare --output-on-failure &&
        ldd build-ci/bare/bin/krelvane | grep -F "libquorvex.so.1 => $bare/lib/"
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

# Two clean builds of the committed sources, one from a clone and one from
# the source tarball, in folders with different absolute paths and with no
# SOURCE_DATE_EPOCH given: byte-identical installs, relocatable or not, and
# byte-identical .deb packages.
reproducible() {
    local one=$scratch/repro/one/krelvane two=$scratch/repro/a-longer-second-folder/src/krelvane tree mode
    git clone -q . "$one"
    mkdir -p "$two"
    git archive HEAD | tar -xf - -C "$two"
    for tree in "$one" "$two"; do
        for mode in ON OFF; do
            (cd "$tree" && env -u SOURCE_DATE_EPOCH cmake -S . -B "build-$mode" -DBUILD_TESTING=OFF \
                -DCMAKE_INSTALL_PREFIX=/usr -DKRELVANE_RELOCATABLE=$mode >/dev/null &&
                cmake --build "build-$mode" --parallel >/dev/null &&
                DESTDIR="$tree/image-$mode" cmake --install "build-$mode" >/dev/null)
        done
        (cd "$tree/build-OFF" && env -u SOURCE_DATE_EPOCH cpack -G DEB >/dev/null)
    done
    for mode in ON OFF; do
        if ! diff -r --no-dereference "$one/image-$mode" "$two/image-$mode"; then
            diffoscope "$one/image-$mode" "$two/image-$mode" || true
            return 1
        fi
        echo "identical installs, KRELVANE_RELOCATABLE=$mode: $(cd "$one/image-$mode" && find . -type f | sort | tr '\n' ' ')"
    done
    if ! cmp "$one"/build-OFF/krelvane_*.deb "$two"/build-OFF/krelvane_*.deb; then
        diffoscope "$one"/build-OFF/krelvane_*.deb "$two"/build-OFF/krelvane_*.deb || true
        return 1
    fi
    echo "identical packages: $(basename "$one"/build-OFF/krelvane_*.deb)"
}

# hardening-check on the installed program and library: PIE, stack
# protector, fortify and RELRO must each read "yes". Where it cannot judge
# ("unknown"), the same fact is read with readelf.
hardening() {
    local prefix=$scratch/hardening-prefix binary report
    built build
    cmake --install build --prefix "$prefix" >/dev/null || return 1
    for binary in "$prefix/bin/krelvane" "$prefix"/lib/krelvane/libquorvex.so.*.*; do
        report=$(hardening-check --nobindnow --nocfprotection "$binary")
        echo "$report"
        hardened "$binary" "$report" 'Position Independent Executable' 'readelf -h -W' 'Type: *DYN' &&
            hardened "$binary" "$report" 'Stack protected' 'readelf --dyn-syms -W' '__stack_chk_fail' &&
            hardened "$binary" "$report" 'Fortify Source functions' 'readelf --dyn-syms -W' '__[a-z0-9_]*_chk' &&
            hardened "$binary" "$report" 'Read-only relocations' 'readelf -l -W' 'GNU_RELRO' || return 1
    done
}

# hardened BINARY REPORT CHECK READELF PATTERN: hardening-check's line CHECK
# says yes (or, for a shared library, that PIE does not apply); or it says
# unknown and READELF's output on BINARY matches PATTERN.
hardened() {
    local line
    line=$(grep -E "^ $3: " <<<"$2") || { echo "$1: hardening-check gave no '$3' line"; return 1; }
    case "$line" in
        *": yes"* | *"regular shared library (ignored)"*) return 0 ;;
        *": unknown"*)
            # shellcheck disable=SC2086 # the command's words are meant to be split
            $4 "$1" | grep -qE "$5" && echo "$1: $3: read with $4: $5" && return 0 ;;
    esac
    echo "$1: $line"
    return 1
}

# Debian's strictest hardening flags, -z now among them: the test command
# passes with them, and the program is then bound at once.
debian_hardening_flags() {
    local dir=build-ci/debian-hardening
    (
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        export CXXFLAGS="$CPPFLAGS $CXXFLAGS" LDFLAGS
        echo "CXXFLAGS=$CXXFLAGS"
        echo "LDFLAGS=$LDFLAGS"
        cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=None >/dev/null &&
            cmake --build "$dir" --parallel >/dev/null &&
            ctest --test-dir "$dir" --output-on-failure --no-tests=error
    ) && readelf -d "$dir/bin/krelvane" | grep -E 'BIND_NOW|FLAGS.*NOW' &&
        no_empty_runpath_element "$dir"
}

# A 32-bit build deletes a sparse data file over 4 GiB.
large_file_32_bit() {
    local dir=build-ci/m32 big=$scratch/big.qvf
    CXXFLAGS=-m32 LDFLAGS=-m32 cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null &&
        cmake --build "$dir" --parallel >/dev/null &&
        file "$dir/bin/krelvane" | grep -F "32-bit" &&
        cp examples/sample.qvf "$big" && truncate -s 5G "$big" &&
        "$dir/bin/krelvane" "$big" && [ ! -e "$big" ]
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
    local dir=$1 prefix=$2 pcdir
    shift 2
    cmake -S quorvex -B "$dir" -DCMAKE_INSTALL_PREFIX="$prefix" "$@" >/dev/null &&
        cmake --build "$dir" --parallel >/dev/null && cmake --install "$dir" >/dev/null || return 1
    pcdir=$(dirname "$(find "$prefix" -name quorvex.pc)")
    cat "$pcdir/quorvex.pc"
    cat >"$dir/uses_quorvex.c" <<'C'
#include <quorvex.h>
int main(int argc, char **argv) { return argc == 2 && QVFdelete(argv[1], QVP_DEFAULT) >= 0 ? 0 : 1; }
C
    # shellcheck disable=SC2046 # pkg-config's words are meant to be split
    cc -o "$dir/uses_quorvex" "$dir/uses_quorvex.c" $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs quorvex) &&
        cp examples/sample.qvf "$scratch/pc.qvf" &&
        LD_LIBRARY_PATH=$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir quorvex) \
            "$dir/uses_quorvex" "$scratch/pc.qvf" && [ ! -e "$scratch/pc.qvf" ]
}
