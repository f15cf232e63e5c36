# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# What a distribution would ship, checked with its own tools: the .deb
# (lintian, dpkg-deb, dpkg), the binary tarball and the source tarball,
# made as PACKAGING.md's recipe makes them (the preset package). Sourced by
# .ci/run, after .ci/lib.sh.

package_dir=build-ci/package

# the_packages: both packages of the recipe's build, made once, under
# umask 077 as a careful packager's may be; prints the .deb and the tarball.
the_packages() {
    preset_built package >&2
    if ! ls "$package_dir"/krelvane_*.deb >/dev/null 2>&1; then
        (umask 077 && cd "$package_dir" && cpack -G DEB && cpack -G TGZ) | grep -F generated >&2
    fi
    echo "$package_dir"/krelvane_*.deb "$package_dir"/krelvane-*.tar.gz
}

# No error-level tag, and no warning. What lintian still shows, at the
# information level, is accepted for these reasons:
#  - binary-has-unneeded-section: CPack strips with a plain strip, which
#    keeps the compiler's .comment note; a few bytes, nothing at run time;
#  - hardening-no-bindnow: lazy binding is kept, as -z now costs about 5 %
#    of a run; a build that passes -Wl,-z,now binds at once.
lintian_accepted=(binary-has-unneeded-section hardening-no-bindnow)

# lintian_clean DEB
lintian_clean() {
    local report tag
    report=$(lintian --fail-on error,warning --display-info "$1" 2>&1) || { echo "$report"; return 1; }
    echo "$report"
    while IFS= read -r tag; do
        [[ " ${lintian_accepted[*]} " == *" $tag "* ]] || { echo "lintian tag $tag is not accepted"; return 1; }
    done < <(sed -n 's/^[IWE]: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u)
}

# The .deb: lintian-clean, the fields and files Debian needs, and, like the
# tarball, every entry readable by all and no file of the data library.
packages() {
    local deb tgz root=$scratch/deb-root field
    read -r deb tgz < <(the_packages)
    lintian_clean "$deb"
    dpkg-deb -I "$deb"
    for field in Package Version Architecture Maintainer Description Section; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "no $field field"; return 1; }
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || { echo "Depends not computed"; return 1; }
    modes_for_everyone "$(dpkg-deb -c "$deb")"
    modes_for_everyone "$(tar -tvzf "$tgz")"
    ! { dpkg-deb -c "$deb" && tar -tvzf "$tgz"; } | grep -F libquorvex || { echo "a package holds the data library"; return 1; }
    dpkg-deb -x "$deb" "$root"
    grep -q '^License: BSD-2-Clause' "$root/usr/share/doc/krelvane/copyright"
    gzip -t "$root/usr/share/doc/krelvane/changelog.gz" "$root/usr/share/man/man1/krelvane.1.gz"
    [ ! -e "$root/usr/share/man/man1/krelvane.1" ] && [ ! -e "$root/usr/share/doc/krelvane/LICENSE" ]
    expect_runpath "$root/usr/bin/krelvane" ""
    ! grep -q '\.symtab' <<<"$(readelf -S -W "$root/usr/bin/krelvane")" || { echo "krelvane is not stripped"; return 1; }
}

# Odd build paths and install directories: CPack packs in a path with
# spaces. A source or build path with a pattern character is refused at
# configure, before any command of the build could take it as a pattern and
# act on a sibling directory that it matches; so is packing into such a
# directory (cpack -B), where CPack's own globs would. Absolute manual and
# documentation directories give a lintian-clean .deb, and a tarball is
# refused, as it is unpacked anywhere.
package_paths() {
    local spaced="$scratch/with spaces/build" odd
    built "$spaced" --preset package -B "$spaced"
    cpack_in "$spaced" -G DEB >/dev/null
    cpack_in "$spaced" -G TGZ >/dev/null
    same_entries "$spaced"/krelvane_*.deb "$spaced"/krelvane-*.tar.gz

    for odd in "br[1]" "st*r" "q?m"; do
        mkdir -p "$scratch/$odd"
        expect_refused "$scratch/odd.log" "which the build's commands would take as a pattern" \
            cmake --preset package -B "$scratch/$odd/build"
        expect_refused "$scratch/odd.log" "cpack cannot pack in" cpack_in "$spaced" -G DEB -B "$scratch/$odd"
    done

    local absolute=build-ci/absolute-dirs
    built "$absolute" --preset package -B "$absolute" -DCMAKE_INSTALL_MANDIR=/usr/share/man \
        -DCMAKE_INSTALL_DOCDIR=/usr/share/doc/krelvane
    cpack_in "$absolute" -G DEB >/dev/null
    lintian_clean "$absolute"/krelvane_*.deb
    same_entries "$absolute"/krelvane_*.deb ""
    expect_refused "$scratch/absolute.log" "ABSOLUTE path INSTALL DESTINATION forbidden" \
        cpack_in "$absolute" -G TGZ
}

# cpack_in DIR CPACK_ARGS...: cpack run in DIR.
cpack_in() (
    cd "$1" && shift && cpack "$@"
)

# same_entries DEB TARBALL: they hold the same files, with the same modes,
# as the recipe's own packages (TARBALL "" for none). Sizes may differ: the
# changelog is dated when each build is configured.
same_entries() {
    local deb tgz
    read -r deb tgz < <(the_packages)
    diff <(dpkg-deb -c "$deb" | awk '{ print $1, $6 }') <(dpkg-deb -c "$1" | awk '{ print $1, $6 }')
    [ -z "$2" ] || diff <(tar -tvzf "$tgz" | awk '{ print $1, $6 }') <(tar -tvzf "$2" | awk '{ print $1, $6 }')
}

# With SOURCE_DATE_EPOCH set, two builds of the tree from different paths
# give byte-identical packages; packed again under another umask, the
# tarball is byte-identical too, and the .deb holds the same files and
# control data (only the modes of its ar members follow the umask).
reproducible() (
    local one=$PWD/build-ci/repro/one two=$PWD/build-ci/repro/a-longer/second/tree tree deb
    export SOURCE_DATE_EPOCH=1767225600 # 2026-01-01; the step is a subshell
    for tree in "$one" "$two"; do
        mkdir -p "$tree"
        git ls-files -z -co --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
        built_from "$tree" "$tree/build" --preset package -B "$tree/build"
        cpack_in "$tree/build" -G DEB >/dev/null
        cpack_in "$tree/build" -G TGZ >/dev/null
    done
    same_file "$one"/build/krelvane_*.deb "$two"/build/krelvane_*.deb
    same_file "$one"/build/krelvane-*.tar.gz "$two"/build/krelvane-*.tar.gz
    mkdir -p "$scratch/umask-077"
    (umask 077 && cpack_in "$two/build" -G DEB -B "$scratch/umask-077" >/dev/null &&
        cpack_in "$two/build" -G TGZ -B "$scratch/umask-077" >/dev/null)
    same_file "$one"/build/krelvane-*.tar.gz "$scratch/umask-077"/krelvane-*.tar.gz
    deb=$(echo "$one"/build/krelvane_*.deb)
    cmp <(dpkg-deb --fsys-tarfile "$deb") <(dpkg-deb --fsys-tarfile "$scratch"/umask-077/krelvane_*.deb)
    cmp <(dpkg-deb --ctrl-tarfile "$deb") <(dpkg-deb --ctrl-tarfile "$scratch"/umask-077/krelvane_*.deb)
    echo "identical: $(basename "$deb") and the tarball, from two paths; under umask 077, the tarball and the .deb's contents"
)

# same_file A B: A and B are byte-identical.
same_file() {
    cmp "$1" "$2" || { diffoscope "$1" "$2" || true; return 1; }
}

# The .deb installed with dpkg, in a private mount namespace whose overlays
# take every write (.ci/deb-runs-check): it works for root and an ordinary
# user, with no /proc too, and dpkg -r leaves nothing of it.
deb_runs() {
    local deb
    read -r deb _ < <(the_packages)
    unshare -m bash .ci/deb-runs-check "$scratch/deb-runs" "$deb" "$(user_copy)"
}

# The binary tarball, unpacked anywhere, works for an ordinary user.
tarball_runs() {
    local tgz root=$scratch/tgz
    read -r _ tgz < <(the_packages)
    mkdir -p "$root"
    tar -xzf "$tgz" -C "$root"
    as_user "$(user_copy)/.ci/deletes-sample" "$(echo "$root"/krelvane-*/bin/krelvane)"
    as_user "$(user_copy)/.ci/refuses-text" "$(echo "$root"/krelvane-*/bin/krelvane)"
}

# The source tarball holds exactly the files of HEAD, and the README's two
# commands work in it, unpacked in an empty directory.
source_tarball() {
    local tarball root=$scratch/source
    preset_built package
    cmake --build "$package_dir" --target dist >/dev/null
    tarball=$(echo "$package_dir"/krelvane-*[0-9].tar.gz)
    diff <(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort) <(git ls-tree -r --name-only HEAD | sort)
    mkdir -p "$root"
    tar -xzf "$tarball" -C "$root"
    (cd "$root"/krelvane-* && eval "$(readme_command Test)" && eval "$(readme_command Run)")
}
