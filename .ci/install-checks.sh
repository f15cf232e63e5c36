# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# What krelvane puts on a system when it is installed, and how it finds its
# data library there: loader paths read with readelf, the bundled stand-in's
# private place, an installed library found each way, and the stand-in's
# pkg-config file. Sourced by .ci/run, after .ci/lib.sh.

# The build tree's binaries: nothing padded, nothing absolute from the
# build; the same under a multi-config generator, whose krelvane passes the
# suite; and no build that would leave krelvane without the RUNPATH it needs.
build_tree_loader_paths() {
    local dir=build-ci/multi-config skip
    built build
    no_empty_runpath_element build
    expect_runpath build/bin/krelvane "$origin_runpath"
    [ -f build/lib/krelvane/libquorvex.so.1 ]

    # Each configuration in a tree of its own: an install of one that was
    # not built fails, rather than taking another's binary.
    built "$dir" -G "Ninja Multi-Config" -DCMAKE_DEFAULT_BUILD_TYPE=Release
    expect_runpath "$dir/Release/bin/krelvane" "$origin_runpath"
    .ci/deletes-sample "$dir/Release/bin/krelvane"
    ctest --test-dir "$dir" -C Release -j "$JOBS" --output-on-failure --no-tests=error
    if cmake --install "$dir" --config Debug --prefix "$scratch/multi-config-debug" >/dev/null 2>&1; then
        echo "an install of the Debug configuration, which was not built, went ahead"
        return 1
    fi
    if ctest --test-dir "$dir" -C Debug --no-tests=error >/dev/null 2>&1; then
        echo "the tests of the Debug configuration, which was not built, passed"
        return 1
    fi

    for skip in CMAKE_SKIP_RPATH CMAKE_SKIP_INSTALL_RPATH; do
        expect_refused "$scratch/skip.log" "krelvane needs the RUNPATH" -S . -B "build-ci/$skip" -D$skip=ON \
            -DBUILD_TESTING=OFF
    done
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

    # An absolute libdir outside the prefix: the build tree mirrors both
    # under stage/, and the install finds its stand-in there too.
    local outside=$scratch/outside dir=build-ci/outside-libdir
    built "$dir" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$outside/prefix" -DCMAKE_INSTALL_LIBDIR="$outside/lib"
    .ci/deletes-sample "$dir/stage$outside/prefix/bin/krelvane"
    cmake --install "$dir" >/dev/null
    [ -f "$outside/lib/krelvane/libquorvex.so.1" ]
    .ci/deletes-sample "$outside/prefix/bin/krelvane"

    # The package recipe's build, installed into a relative prefix under a
    # relative DESTDIR, as file(INSTALL) takes them: the installed krelvane
    # keeps only the absolute directory of its RUNPATH.
    local staged=$scratch/relative-staged build_dir=$PWD/$package_dir runpath
    package_build
    mkdir -p "$staged"
    (cd "$staged" && DESTDIR=dest cmake --install "$build_dir" --prefix inst >/dev/null)
    runpath=$(runpath_of "$package_dir/bin/krelvane")
    expect_runpath "$staged/dest$staged/inst/bin/krelvane" "${runpath##*:}"
}

# The stand-in installed on its own into a prefix the loader does not search,
# then krelvane built against it as against a real one: found through its
# CMake package, through pkg-config alone, and by its files alone.
installed_library() {
    local prefix=$scratch/quorvex-prefix
    install_stand_in build-ci/quorvex "$prefix"
    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs --cflags quorvex | grep -F -- "-L$prefix/lib"

    built build-ci/system -DKRELVANE_SYSTEM_QUORVEX=ON -DCMAKE_PREFIX_PATH="$prefix"
    expect_library build-ci/system package "$prefix/lib/libquorvex.so.1.0.0"
    ctest --test-dir build-ci/system -j "$JOBS" --output-on-failure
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
    ctest --test-dir build-ci/bare -j "$JOBS" --output-on-failure
    ldd build-ci/bare/bin/krelvane | grep -F "libquorvex.so.1 => $bare/lib/"
}

# The stand-in installed on its own into directories the loader searches by
# default (/usr and /usr/local), inside a private mount namespace with
# overlays on /usr and /etc, so this machine is left as it was.
default_prefix_library() {
    unshare -m bash .ci/default-prefix-check "$scratch/default-prefix"
    expect_gone /usr/local/lib/libquorvex.so.1
    ! ls /usr/lib/*/libquorvex* 2>/dev/null
}

# A library directory with ':' in it would make two RUNPATH elements, the
# second relative to the working directory: configuration refuses it.
odd_library_directory() {
    local prefix="$scratch/odd:lib"
    install_stand_in build-ci/odd-quorvex "$prefix"
    expect_refused "$scratch/odd.log" "cannot be written as one RUNPATH element" -S . -B build-ci/odd \
        -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT="$prefix" -DBUILD_TESTING=OFF
    # An absolute stand-in directory that the install script cannot be given
    # is refused at configure, not at install.
    expect_refused "$scratch/odd-prefix.log" "may not hold ']==]'" -S . -B build-ci/odd-prefix \
        -DKRELVANE_RELOCATABLE=OFF "-DCMAKE_INSTALL_PREFIX=$scratch/a]==]b" -DBUILD_TESTING=OFF
}

# ON with nothing installed stops configuration with one clear message.
required_library_missing() {
    expect_refused "$scratch/missing.log" "KRELVANE_SYSTEM_QUORVEX is ON" -S . -B build-ci/missing \
        -DKRELVANE_SYSTEM_QUORVEX=ON -DCMAKE_PREFIX_PATH="$scratch/nothing-here"
    expect_says "$scratch/missing.log" "CMAKE_PREFIX_PATH"
}

# quorvex.pc is right for absolute install directories, inside the prefix and
# outside it, and can be put in a directory of the packager's choosing: a
# compile against it needs nothing but pkg-config.
pkg_config_absolute() {
    local prefix=$scratch/abs-prefix elsewhere=$scratch/abs-elsewhere
    pkg_config_compile build-ci/pc-inside "$prefix" -DCMAKE_INSTALL_LIBDIR="$prefix/lib64" \
        -DCMAKE_INSTALL_INCLUDEDIR="$prefix/include"
    pkg_config_compile build-ci/pc-outside "$prefix-2" -DCMAKE_INSTALL_LIBDIR="$elsewhere/lib64" \
        -DCMAKE_INSTALL_INCLUDEDIR="$elsewhere/include" -DQUORVEX_INSTALL_PKGCONFIGDIR=libdata/pkgconfig
}

pkg_config_compile() {
    local dir=$1 prefix=$2 pcdir libdir
    shift 2
    install_stand_in "$dir" "$prefix" "$@"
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
