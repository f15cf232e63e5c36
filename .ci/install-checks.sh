# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# What krelvane puts on a system when it is installed, and how it finds an
# installed data library there: each way of finding it, the RUNPATH read
# with readelf, and the stand-in's own install with its pkg-config file.
# Sourced by .ci/run, after .ci/lib.sh.

# krelvane with the stand-in linked in, installed under umask 077 into a
# prefix of its own, under a DESTDIR, and into a prefix whose directories
# exist: exactly its three files, readable by all, the directories it made
# rwxr-xr-x and those that existed as they were; no RUNPATH, so the prefix
# can be moved.
install_tree() {
    local prefix=$scratch/install/prefix existing=$scratch/install/existing listing
    default_build
    (umask 077 && cmake --install "$default_dir" --prefix "$prefix" >/dev/null)
    listing=$(tree_modes "$prefix" | sort -k 2)
    echo "$listing"
    [ "$(awk '{ print $2 }' <<<"$listing" | tr '\n' ' ')" = "./bin ./bin/krelvane ./share ./share/doc \
./share/doc/krelvane ./share/doc/krelvane/LICENSE ./share/man ./share/man/man1 ./share/man/man1/krelvane.1 " ] ||
        { echo "the install holds other files than krelvane's three"; return 1; }
    modes_for_everyone "$listing"
    [ "$(stat -c %a "$prefix")" = 755 ]
    expect_runpath "$prefix/bin/krelvane" ""
    man -l "$prefix/share/man/man1/krelvane.1" >/dev/null
    mv "$prefix" "$scratch/install/moved"
    .ci/deletes-sample "$scratch/install/moved/bin/krelvane"
    as_user "$(user_copy)/.ci/deletes-sample" "$scratch/install/moved/bin/krelvane"

    # Staged: DESTDIR and what the install makes above it too.
    (umask 077 && DESTDIR=$scratch/install/made/stage cmake --install "$default_dir" --prefix /usr >/dev/null)
    modes_for_everyone "$(tree_modes "$scratch/install/made")"

    mkdir -p "$existing/share/man"
    chmod 0750 "$existing/share/man"
    (umask 027 && cmake --install "$default_dir" --prefix "$existing" >/dev/null)
    [ "$(stat -c %a "$existing/share/man")" = 750 ] || { echo "an existing directory's mode was changed"; return 1; }
    [ "$(stat -c %a "$existing/share/man/man1")" = 755 ]
}

# The stand-in installed on its own into a prefix the loader does not search,
# then krelvane built against it as against a real one: found through its
# CMake package, through pkg-config alone, and by its files alone; its
# RUNPATH is the library's directory, in the build tree and installed.
installed_library() {
    local prefix=$scratch/quorvex-prefix
    install_stand_in build-ci/quorvex "$prefix"
    PKG_CONFIG_PATH="$prefix/lib/pkgconfig" pkg-config --libs --cflags quorvex | grep -F -- "-L$prefix/lib"

    built build-ci/system -DKRELVANE_SYSTEM_QUORVEX=ON -DCMAKE_PREFIX_PATH="$prefix"
    expect_library build-ci/system package "$prefix/lib/libquorvex.so.1.0.0"
    tests_pass build-ci/system
    cmake --install build-ci/system --prefix "$scratch/system-krelvane" >/dev/null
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
    tests_pass build-ci/bare
    expect_runpath build-ci/bare/bin/krelvane "$bare/lib"
}

# The stand-in installed on its own into system directories, in a private
# mount namespace whose overlays take every write (.ci/system-library-check).
system_library() {
    unshare -m bash .ci/system-library-check "$scratch/system-library"
    [ ! -e /usr/local/lib/libquorvex.so.1 ] && ! ls /usr/lib/*/libquorvex* /usr/lib64/libquorvex* 2>/dev/null
}

# A library directory with ':' in it would make two RUNPATH elements, the
# second relative to the working directory: configuration refuses it.
odd_library_directory() {
    local prefix="$scratch/odd:lib"
    install_stand_in build-ci/odd-quorvex "$prefix"
    expect_refused "$scratch/odd.log" "cannot be written as one RUNPATH element" cmake -S . -B build-ci/odd \
        -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT="$prefix" -DBUILD_TESTING=OFF
}

# ON with nothing installed stops configuration with one clear message.
required_library_missing() {
    expect_refused "$scratch/missing.log" "KRELVANE_SYSTEM_QUORVEX is ON" cmake -S . -B build-ci/missing \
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
    (umask 077 && install_stand_in "$dir" "$prefix" "$@")
    modes_for_everyone "$(tree_modes "$prefix")"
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
