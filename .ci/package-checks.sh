# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# What a distribution would ship, checked with its own tools: the .deb
# (lintian, dpkg-deb), the binary tarball and the source tarball. Sourced by
# .ci/run, after .ci/lib.sh. Both packages are made under umask 077, as a
# careful packager's may be, and must still be usable by everyone.

# The binary tarball: a relocatable Release build, unpacked anywhere.
tarball_dir=build-ci/tarball

packages() {
    package_build
    if ! ls "$package_dir"/krelvane_*.deb >/dev/null 2>&1; then
        (umask 077 && cd "$package_dir" && cpack -G DEB) | grep -F "generated"
    fi
    modes_for_everyone "$(dpkg-deb -c "$package_dir"/krelvane_*.deb)"
}

the_tarball() {
    built "$tarball_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    if ! ls "$tarball_dir"/krelvane-*.tar.gz >/dev/null 2>&1; then
        (umask 077 && cd "$tarball_dir" && cpack -G TGZ) | grep -F "generated" >&2
    fi
    echo "$tarball_dir"/krelvane-*.tar.gz
}

# modes_for_everyone LISTING: every directory and file of a package's
# listing (tar -tv) can be read, and entered or run where it should be, by all.
modes_for_everyone() {
    local odd
    odd=$(grep -vE '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx) ' <<<"$1" || true)
    [ -z "$odd" ] || { echo "not for everyone: $odd"; return 1; }
}

the_deb() { packages >/dev/null && echo "$package_dir"/krelvane_*.deb; }

# No error-level tag, and no warning. What lintian still shows, at the
# information level, is accepted for these reasons:
#  - binary-has-unneeded-section: CPack strips with a plain strip, which
#    keeps the compiler's .comment note; a few bytes, nothing at run time;
#  - hardening-no-bindnow: lazy binding is kept, as -z now costs about 5 %
#    of a run; a build that passes -Wl,-z,now binds at once.
lintian_accepted=(binary-has-unneeded-section hardening-no-bindnow)
lintian_clean() {
    local report tag
    report=$(lintian --fail-on error,warning --display-info "$(the_deb)" 2>&1) || { echo "$report"; return 1; }
    echo "$report"
    while IFS= read -r tag; do
        [[ " ${lintian_accepted[*]} " == *" $tag "* ]] || { echo "lintian tag $tag is not accepted"; return 1; }
    done < <(sed -n 's/^[IWE]: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u)
}

# The fields, files and binaries a Debian package must have.
deb_contents() {
    local deb root=$scratch/deb-root field binary
    deb=$(the_deb)
    dpkg-deb -I "$deb"
    for field in Package Version Architecture Maintainer Description Section; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "no $field field"; return 1; }
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || { echo "Depends not computed"; return 1; }
    dpkg-deb -x "$deb" "$root"
    grep -q '^License: BSD-2-Clause' "$root/usr/share/doc/krelvane/copyright"
    gzip -t "$root/usr/share/doc/krelvane/changelog.gz"
    gzip -t "$root/usr/share/man/man1/krelvane.1.gz"
    [ ! -e "$root/usr/share/man/man1/krelvane.1" ]
    expect_runpath "$root/usr/bin/krelvane" "/usr/lib/$(gcc -print-multiarch)/krelvane"
    for binary in "$root/usr/bin/krelvane" "$root"/usr/lib/*/krelvane/libquorvex.so.1.0.0; do
        ! readelf -S -W "$binary" | grep -q '\.symtab' || { echo "$binary is not stripped"; return 1; }
    done
}

# The .deb's krelvane, where the package puts it: it deletes, refuses, runs
# for an ordinary user, and starts with no /proc too (.ci/deb-runs-check).
deb_runs() {
    local relocatable=$scratch/relocatable
    built build
    cmake --install build --prefix "$relocatable" >/dev/null
    unshare -m bash .ci/deb-runs-check "$scratch/deb-runs" "$(the_deb)" "$relocatable/bin/krelvane"
}

# The binary tarball holds a working tree.
tarball_runs() {
    local root=$scratch/tgz tarball
    tarball=$(the_tarball)
    mkdir -p "$root"
    modes_for_everyone "$(tar -tvzf "$tarball")"
    tar -xzf "$tarball" -C "$root"
    .ci/deletes-sample "$(echo "$root"/krelvane-*/bin/krelvane)"
}

# The source tarball holds exactly the tracked files, and the README's two
# commands work in it, unpacked in an empty directory.
source_tarball() {
    local tarball root=$scratch/source
    package_build
    cmake --build "$package_dir" --target dist >/dev/null
    tarball=$package_dir/krelvane-$(sed -n 's/^project(krelvane VERSION \([^ ]*\).*/\1/p' CMakeLists.txt).tar.gz
    diff <(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort) <(git ls-files | sort)
    mkdir -p "$root"
    tar -xzf "$tarball" -C "$root"
    (cd "$root"/krelvane-* && eval "$(readme_command Test)" && eval "$(readme_command Run)")
}

# The packages are dated by the last commit when cpack runs, not when cmake
# ran: a commit made after configuring dates them.
package_date() {
    local tree=$scratch/package-date later=1893456000 # 2030-01-01 00:00:00 UTC
    git clone -q . "$tree"
    built_from "$tree" "$tree/build" -DBUILD_TESTING=OFF
    GIT_COMMITTER_DATE=@$later git -C "$tree" -c user.name=ci -c user.email=ci@invalid \
        commit -q --allow-empty -m later
    (cd "$tree/build" && env -u SOURCE_DATE_EPOCH cpack -G TGZ >/dev/null)
    TZ=UTC tar -tvzf "$tree"/build/krelvane-*.tar.gz | grep -v ' 2030-01-01 00:00 ' &&
        { echo "a package is not dated by the commit made after configuring"; return 1; }
    echo "every entry of the package is dated 2030-01-01, by the last commit"
}
