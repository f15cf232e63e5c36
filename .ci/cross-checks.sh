# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and the shared helpers come from .ci/run
# Every source of src/, quorvex/ and tests/ compiled, and linked where the
# tree allows, against DragonFly's, NetBSD's, FreeBSD's and macOS's headers
# (../shared/cross), with the flags the project's build gives each source,
# warnings as errors; cross-check prints which branch each feature check
# takes. Sourced by .ci/run, which provides $scratch.

cross_compile() {
    local dir=build-ci/cross-flags trees=build-ci/cross-trees flags=$scratch/cross-flags
    local command file
    CXX=clang++-14 cmake -S . -B "$dir" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" >/dev/null
    # One file of flags a source, from the compile database: the compile
    # command less its compiler, -o and -c; the first entry for a source wins.
    mkdir -p "$flags"
    sed -n 's/^ *"command": "\(.*\)",$/\1/p; s/^ *"file": "\(.*\)",*$/\1/p' "$dir/compile_commands.json" |
        sed 's/\\\(.\)/\1/g' | while IFS= read -r command && IFS= read -r file; do
        file=${file#"$PWD/"}
        [ -f "$flags/${file//\//_}" ] && continue
        eval "set -- $command"
        shift
        local kept=()
        while [ $# -gt 0 ]; do
            case $1 in -o | -c) shift ;; *) kept+=("$(printf '%q' "$1")") ;; esac
            shift
        done
        echo "${kept[*]}" >"$flags/${file//\//_}"
    done
    .ci/cross-trees ../shared/cross "$trees"
    CROSS_CHECK_TREES=$PWD/$trees CROSS_FLAGS=$flags CLANGXX=$PWD/.ci/cross-compiler \
        ../shared/cross/cross-check -p . -o "$scratch/cross"
}
