# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and $scratch_tmpfs come from .ci/run
# What the build makes, checked with the packager's tools: hardened binaries
# (hardening-check), Debian's strictest flags, reproducible installs and
# packages (diffoscope), and large files on a 32-bit build. Sourced by
# .ci/run, after .ci/lib.sh.

# Four clean builds of the committed sources, in directories with different
# paths, with no SOURCE_DATE_EPOCH given:
#   one:   a clone, on disk, by root, under umask 022;
#   two:   the source tarball, on disk, by root, under umask 022;
#   three: the source tarball, on tmpfs, by root, under umask 077;
#   four:  the source tarball, on disk, by the ordinary user nobody, under umask 022.
# Their installs, relocatable or not, hold identical files with identical
# modes, and their packages are identical as PACKAGING.md, "Reproducible
# packages", says: byte for byte from one and two; else as below.
reproducible() {
    local repro=$PWD/build-ci/repro tmpfs one two three four mode tree
    tmpfs=$scratch_tmpfs/repro
    one=$repro/one/krelvane two=$repro/a-longer-second-directory/src/krelvane
    three=$tmpfs/third/krelvane four=$repro/4/krelvane
    git clone -q . "$one"
    for tree in "$two" "$three" "$four"; do
        mkdir -p "$tree"
        git archive HEAD | tar -xf - -C "$tree"
    done
    chown -R nobody:nogroup "$four"
    [ "$(stat -f -c %T "$three")" = tmpfs ] || { echo "$three is not on tmpfs"; return 1; }
    [ "$(stat -f -c %T "$one")" != tmpfs ] || { echo "$one is not on disk"; return 1; }
    runuser -u nobody -- test -w "$four" || { echo "nobody cannot reach $four"; return 1; }

    repro_build "$one"
    repro_build "$two"
    (umask 077 && repro_build "$three")
    runuser -u nobody -- env HOME="$four" JOBS="$JOBS" run_token="$run_token" bash -c \
        "set -euo pipefail; umask 022; $(declare -f built_from repro_build); repro_build \"\$1\"" _ "$four"

    for tree in "$two" "$three" "$four"; do
        for mode in ON OFF; do
            same_files "$one/image-$mode" "$tree/image-$mode"
        done
    done
    echo "identical installs: $(cd "$one/image-OFF" && find . -type f | sort | tr '\n' ' ')"
    local deb tgz
    deb=$(cd "$one" && echo build-OFF/krelvane_*.deb) tgz=$(cd "$one" && echo build-ON/krelvane-*.tar.gz)
    for tree in "$two" "$four"; do
        same_file "$one/$deb" "$tree/$deb"
    done
    same_file "$one/$tgz" "$two/$tgz"
    echo "identical packages: $(basename "$deb") $(basename "$tgz")"
    # tmpfs against disk, umask 077 against 022: the .deb holds the same files
    # and control files but for Installed-Size; the tarball, the same entries.
    cmp <(dpkg-deb --fsys-tarfile "$one/$deb") <(dpkg-deb --fsys-tarfile "$three/$deb")
    diff <(dpkg-deb -f "$one/$deb" | grep -v '^Installed-Size:') \
        <(dpkg-deb -f "$three/$deb" | grep -v '^Installed-Size:')
    diff <(dpkg-deb -I "$one/$deb" md5sums) <(dpkg-deb -I "$three/$deb" md5sums)
    diff <(tar -tvzf "$one/$tgz" | sort -k 6) <(tar -tvzf "$three/$tgz" | sort -k 6)
    # Another user: the tarball names that user as the owner.
    diff <(tar -tvzf "$one/$tgz" | awk '{ $2 = ""; print }') \
        <(tar -tvzf "$four/$tgz" | awk '{ $2 = ""; print }')
}

# repro_build TREE: both builds of TREE, each installed into TREE/image-ON or
# TREE/image-OFF, the tarball of the relocatable one and the .deb of the other.
repro_build() (
    unset SOURCE_DATE_EPOCH
    for mode in ON OFF; do
        built_from "$1" "$1/build-$mode" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr \
            -DKRELVANE_RELOCATABLE=$mode
        DESTDIR="$1/image-$mode" cmake --install "$1/build-$mode" >/dev/null
    done
    (cd "$1/build-ON" && cpack -G TGZ >/dev/null)
    (cd "$1/build-OFF" && cpack -G DEB >/dev/null)
)

# same_files A B: the files and symbolic links under A and B are identical, modes included.
same_files() {
    local listing='find . ! -type d -printf "%M %p\n" | sort'
    if ! diff -r --no-dereference "$1" "$2" || ! diff <(cd "$1" && eval "$listing") <(cd "$2" && eval "$listing"); then
        diffoscope "$1" "$2" || true
        return 1
    fi
}

# same_file A B: A and B are byte-identical.
same_file() {
    cmp "$1" "$2" || { diffoscope "$1" "$2" || true; return 1; }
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
        built "$dir" -DCMAKE_BUILD_TYPE=None
    )
    ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --no-tests=error
    readelf -d "$dir/bin/krelvane" | grep -E 'BIND_NOW|FLAGS.*NOW'
    no_empty_runpath_element "$dir"
}

# A 32-bit build deletes a sparse data file over 4 GiB.
large_file_32_bit() {
    local dir=build-ci/m32 big=$scratch/big.qvf
    CXXFLAGS=-m32 LDFLAGS=-m32 built "$dir" -DBUILD_TESTING=OFF
    file "$dir/bin/krelvane" | grep -F "32-bit"
    cp examples/sample.qvf "$big"
    truncate -s 5G "$big"
    "$dir/bin/krelvane" "$big"
    [ ! -e "$big" ]
}
