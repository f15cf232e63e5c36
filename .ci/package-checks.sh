# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What a distribution would ship, checked with its own tools: the .deb
# (lintian, dpkg-deb), the binary and source tarballs, uninstall and the
# licence lines. Sourced by .ci/run, which provides $scratch and readme_command.

package_dir=build-ci/package

# The .deb: a Release build for /usr that finds its stand-in by an
# absolute folder, as the package recipe in PACKAGING.md makes it.
package_build() {
    built "$package_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKRELVANE_RELOCATABLE=OFF \
        -DBUILD_TESTING=OFF
}
packages() {
    package_build
    if ! ls "$package_dir"/krelvane_*.deb >/dev/null 2>&1; then
        (cd "$package_dir" && cpack -G DEB) | grep -F "generated"
    fi
}

# The binary tarball: a relocatable Release build, unpacked anywhere.
tarball_dir=build-ci/tarball
the_tarball() {
    built "$tarball_dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
    if ! ls "$tarball_dir"/krelvane-*.tar.gz >/dev/null 2>&1; then
        (cd "$tarball_dir" && cpack -G TGZ) | grep -F "generated" >&2
    fi
    echo "$tarball_dir"/krelvane-*.tar.gz
}

the_deb() { packages >/dev/null && echo "$package_dir"/krelvane_*.deb; }

# No error-level tag; each warning left is listed in the README with its reason.
lintian_clean() {
    local report tag
    report=$(lintian --fail-on error --display-info "$(the_deb)" 2>&1) || { echo "$report"; return 1; }
    echo "$report"
    for tag in $(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' <<<"$report" | sort -u); do
        grep -qF "\`$tag\`" README.md || { echo "lintian warning $tag is not listed in the README"; return 1; }
    done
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
    dpkg-deb -x "$deb" "$root" &&
        [ -f "$root/usr/share/doc/krelvane/copyright" ] &&
        grep -q '^License: BSD-2-Clause' "$root/usr/share/doc/krelvane/copyright" &&
        gzip -t "$root/usr/share/doc/krelvane/changelog.gz" &&
        gzip -t "$root/usr/share/man/man1/krelvane.1.gz" &&
        [ ! -e "$root/usr/share/man/man1/krelvane.1" ] || { echo "copyright, changelog or manual page amiss"; return 1; }
    for binary in "$root/usr/bin/krelvane" "$root"/usr/lib/*/krelvane/libquorvex.so.1.0.0; do
        ! readelf -S -W "$binary" | grep -q '\.symtab' || { echo "$binary is not stripped"; return 1; }
    done
}

# The .deb's krelvane, where the package puts it: it deletes, refuses, and
# starts with no /proc too (.ci/deb-runs-check).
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
    tar -xzf "$tarball" -C "$root"
    .ci/deletes-sample "$(echo "$root"/krelvane-*/bin/krelvane)"
}

# The source tarball holds exactly the tracked files, and the README's two
# commands work in it, unpacked in an empty folder.
source_tarball() {
    local tarball root=$scratch/source
    package_build
    cmake --build "$package_dir" --target dist >/dev/null || return 1
    tarball=$package_dir/krelvane-$(sed -n 's/^project(krelvane VERSION \([^ ]*\).*/\1/p' CMakeLists.txt).tar.gz
    diff <(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort) <(git ls-files | sort) || return 1
    mkdir -p "$root" && tar -xzf "$tarball" -C "$root" &&
        (cd "$root"/krelvane-* && eval "$(readme_command Test)" && eval "$(readme_command Run)")
}

# Installing into an empty DESTDIR and then uninstalling leaves it empty.
uninstall_leaves_nothing() {
    local destdir=$scratch/uninstall-root left
    package_build
    mkdir -p "$destdir" &&
        DESTDIR=$destdir cmake --install "$package_dir" >/dev/null &&
        [ -x "$destdir/usr/bin/krelvane" ] &&
        DESTDIR=$destdir cmake --build "$package_dir" --target uninstall >/dev/null || return 1
    left=$(find "$destdir" -mindepth 1)
    [ -z "$left" ] || { echo "uninstall left: $left"; return 1; }
}

# Every tracked source, build and script file starts with its licence lines.
licence_lines() {
    local file missing=()
    while IFS= read -r file; do
        case "$file" in LICENSE | *.md | examples/*) continue ;; esac
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: BSD-2-Clause' &&
            head -n 4 "$file" | grep -q 'Copyright (c) [0-9]* The krelvane authors' ||
            missing+=("$file")
    done < <(git ls-files)
    [ ${#missing[@]} -eq 0 ] || { echo "no SPDX or copyright line in: ${missing[*]}"; return 1; }
}
