# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# Every source of src/, quorvex/ and tests/ compiled, and linked where the
# tree allows, against DragonFly's, NetBSD's, FreeBSD's and macOS's headers
# ($KRELVANE_SHARED/cross), with the flags the project's build gives each
# source (read from its compile database by .ci/compile-flags.cmake),
# warnings as errors; cross-check prints which branch each feature check
# takes. Sourced by .ci/run, after .ci/lib.sh.

cross_compile() {
    local dir=build-ci/cross-flags trees=build-ci/cross-trees flags=$scratch/cross-flags llvm
    llvm=$(cross_llvm)
    echo "LLVM $llvm"
    # cross-check links the stand-in as a shared library, so its sources take
    # the flags of its own build (the first database read wins), the rest
    # those of krelvane's.
    mkdir -p "$flags"
    for project in quorvex .; do
        CXX=clang++-$llvm cmake -S "$project" -B "$dir/$project" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
            -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
        cmake -DDATABASE="$dir/$project/compile_commands.json" -DROOT="$PWD" -DOUT="$flags" -P .ci/compile-flags.cmake
    done
    [ -n "$(ls "$flags")" ] || { echo "no flags read from $dir/*/compile_commands.json"; return 1; }
    .ci/cross-trees "$KRELVANE_SHARED/cross" "$trees"
    # Without GoogleTest's sources cross-check links no test program: it
    # would link them by the file names of an older tests/ layout. The
    # freebsd step builds, links and runs every test program there.
    rm -rf "$trees/common/gtest-src"
    CROSS_CHECK_LLVM=$llvm CROSS_REAL_CXX=clang++-$llvm CROSS_CHECK_TREES=$PWD/$trees CROSS_FLAGS=$flags \
        CLANGXX=$PWD/.ci/cross-compiler \
        "$KRELVANE_SHARED/cross/cross-check" -p . -o "$scratch/cross"
}

# The LLVM release cross-check takes: 14 where it is installed, else the
# newest installed (19 on Debian 13).
cross_llvm() {
    if command -v clang++-14 >/dev/null; then echo 14; return; fi
    compgen -c clang++- | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -n | tail -n 1
}
