# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and the shared helpers come from .ci/run
# What the build makes, checked with the packager's tools: hardened binaries
# (hardening-check), Debian's strictest flags, reproducible installs and
# packages (diffoscope), and large files on a 32-bit build. Sourced by .ci/run.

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
    cmake --install build --prefix "$prefix" >/dev/null
    for binary in "$prefix/bin/krelvane" "$prefix"/lib/krelvane/libquorvex.so.*.*; do
        report=$(hardening-check --nobindnow --nocfprotection "$binary")
        echo "$report"
        hardening_check_says "$binary" "$report" 'Position Independent Executable' 'readelf -h -W' 'Type: *DYN'
        hardening_check_says "$binary" "$report" 'Stack protected' 'readelf --dyn-syms -W' '__stack_chk_fail'
        hardening_check_says "$binary" "$report" 'Fortify Source functions' 'readelf --dyn-syms -W' '__[a-z0-9_]*_chk'
        hardening_check_says "$binary" "$report" 'Read-only relocations' 'readelf -l -W' 'GNU_RELRO'
    done
}

# hardening_check_says BINARY REPORT CHECK READELF PATTERN: hardening-check's line CHECK
# says yes (or, for a shared library, that PIE does not apply); or it says
# unknown and READELF's output on BINARY matches PATTERN.
hardening_check_says() {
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
        # shellcheck disable=SC2153 # CPPFLAGS comes from dpkg-buildflags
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
    CXXFLAGS=-m32 LDFLAGS=-m32 cmake -S . -B "$dir" -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$dir" --parallel >/dev/null
    file "$dir/bin/krelvane" | grep -F "32-bit"
    cp examples/sample.qvf "$big"
    truncate -s 5G "$big"
    "$dir/bin/krelvane" "$big"
    [ ! -e "$big" ]
}
