# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# What the build makes, checked with the packager's tools: hardened binaries
# (hardening-check), Debian's strictest flags, and large files on a 32-bit
# build. Sourced by .ci/run, after .ci/lib.sh.

# hardening-check on the installed program: PIE, stack protector, fortify
# and RELRO must each read "yes". Where it cannot judge ("unknown"), the same
# fact is read with readelf. Left out: lazy binding, kept on purpose
# (PACKAGING.md); control-flow protection, which this build does not ask
# for; and branch protection, which newer hardening-check versions look for
# and only AArch64 has. The report is printed whatever it says.
hardening() {
    local prefix=$scratch/hardening-prefix binary report options=(--nobindnow --nocfprotection)
    default_build
    cmake --install "$default_dir" --prefix "$prefix" >/dev/null
    binary=$prefix/bin/krelvane
    # (The help is read whole: grep -q would end the pipe early, and
    # pipefail would take that as a failure.)
    if [ "$(uname -m)" != aarch64 ] && grep -q -- --nobranchprotection <<<"$(hardening-check --help 2>&1)"; then
        options+=(--nobranchprotection)
        echo "left out: branch protection, which only AArch64 has"
    fi
    report=$(hardening-check "${options[@]}" "$binary" 2>&1) || true
    echo "$report"
    hardening_check_says "$binary" "$report" 'Position Independent Executable' 'readelf -h -W' 'Type: *DYN'
    hardening_check_says "$binary" "$report" 'Stack protected' 'readelf --dyn-syms -W' '__stack_chk_fail'
    hardening_check_says "$binary" "$report" 'Fortify Source functions' 'readelf --dyn-syms -W' '__[a-z0-9_]*_chk'
    hardening_check_says "$binary" "$report" 'Read-only relocations' 'readelf -l -W' 'GNU_RELRO'
}

# hardening_check_says BINARY REPORT CHECK READELF PATTERN: hardening-check's
# line CHECK says yes; or it says unknown and READELF's output on BINARY
# matches PATTERN.
hardening_check_says() {
    local line
    line=$(grep -E "^ $3: " <<<"$2") || { echo "$1: hardening-check gave no '$3' line"; return 1; }
    case "$line" in
        *": yes"*) return 0 ;;
        *": unknown"*)
            # shellcheck disable=SC2086 # the command's words are meant to be split
            $4 "$1" | grep -qE "$5" && echo "$1: $3: read with $4: $5" && return 0 ;;
    esac
    echo "$1: $line"
    return 1
}

# Debian's strictest hardening flags, -z now among them (the preset
# debian-hardening, with dpkg-buildflags' flags in the environment): the
# suite passes with them, and the program is then bound at once.
debian_hardening_flags() {
    (
        eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
        echo "CPPFLAGS=$CPPFLAGS CXXFLAGS=$CXXFLAGS LDFLAGS=$LDFLAGS"
        preset_built debian-hardening
    )
    tests_pass build-ci/debian-hardening
    readelf -d build-ci/debian-hardening/bin/krelvane | grep -E 'BIND_NOW|FLAGS.*NOW'
}

# A 32-bit build (the preset m32) deletes a sparse data file over 4 GiB.
large_file_32_bit() {
    local big=$scratch/big.qvf
    preset_built m32
    file build-ci/m32/bin/krelvane | grep -F "32-bit"
    cp examples/sample.qvf "$big"
    truncate -s 5G "$big"
    build-ci/m32/bin/krelvane "$big"
    [ ! -e "$big" ]
}
