# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and the shared helpers come from .ci/run
# The uninstall target in the cases a packager meets: it removes exactly the
# files of the last completed install from the build folder, under that
# install's DESTDIR, and the folders it created only when they are empty.
# Sourced by .ci/run, which provides $scratch and built.

uninstall_build=build-ci/uninstall

uninstall_from() { cmake --build "$uninstall_build" --target uninstall; }
install_to() { cmake --install "$uninstall_build" "$@" >/dev/null; }

# expect_tree ROOT LISTING: the files and folders under ROOT are exactly these.
expect_tree() {
    local actual
    actual=$(cd "$1" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$actual" = "$2" ] || { echo "under $1: '$actual', expected '$2'"; return 1; }
}

# expect_gone PATH: uninstall removed this folder, which the install created.
expect_gone() { [ ! -e "$1" ] || { echo "$1 is still there"; return 1; }; }

# expect_status STATUS COMMAND...: COMMAND ends with exactly STATUS.
expect_status() {
    local want=$1 status=0
    shift
    "$@" || status=$?
    [ "$status" = "$want" ] || { echo "$* ended with $status, expected $want"; return 1; }
}

uninstall_cases() {
    local s=$scratch/uninstall installed log
    built "$uninstall_build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
    mkdir -p "$s"
    cmake --install "$uninstall_build" --prefix "$s/probe" >/dev/null
    installed=$(cd "$s/probe" && find . -mindepth 1 | sort | tr '\n' ' ')
    rm -rf "$s/probe" "$uninstall_build/install_record.cmake"

    echo "-- brackets in DESTDIR, and a user's files in folders the install made"
    local stage="$s/stage[1]"
    mkdir -p "$stage/etc"
    echo mine >"$stage/etc/site.conf"
    DESTDIR=$stage install_to
    echo mine >"$stage/usr/bin/other-tool"
    echo mine >"$stage/usr/share/doc/probe-NOTFOUND"
    DESTDIR=$stage uninstall_from
    expect_tree "$stage" "./etc ./etc/site.conf ./usr ./usr/bin ./usr/bin/other-tool ./usr/share ./usr/share/doc ./usr/share/doc/probe-NOTFOUND "

    echo "-- run a second time, over a copy of the same files: removes nothing"
    install_to --prefix "$s/twice"
    cp -a "$s/twice" "$s/twice-copy"
    uninstall_from
    expect_gone "$s/twice"
    mv "$s/twice-copy" "$s/twice"
    log=$(uninstall_from)
    grep -F "already uninstalled" <<<"$log"
    expect_tree "$s/twice" "$installed"

    echo "-- a failed install: uninstall removes nothing, says why and fails"
    install_to --prefix "$s/A"
    echo "a file where a folder must go" >"$s/P"
    expect_status 1 install_to --prefix "$s/P" 2>/dev/null
    log=$(expect_status 2 uninstall_from 2>&1)
    grep -F "Nothing removed: the last install" <<<"$log"
    expect_tree "$s/A" "$installed"

    echo "-- a component install is the last install"
    install_to --prefix "$s/A"
    install_to --component Runtime --prefix "$s/B"
    uninstall_from
    expect_gone "$s/B"
    expect_tree "$s/A" "$installed"
    rm -rf "$s/A"

    echo "-- cpack's staging install leaves the record alone"
    mkdir -p "$s/D"
    DESTDIR=$s/D install_to
    (cd "$uninstall_build" && cpack -G TGZ >/dev/null)
    DESTDIR=$s/D uninstall_from
    expect_tree "$s/D" ""
    [ -n "$(ls "$uninstall_build"/_CPack_Packages/*/TGZ/*/bin/krelvane)" ]

    echo "-- a relative DESTDIR, resolved where the install ran"
    mkdir -p "$s/work"
    (cd "$s/work" && DESTDIR=rel cmake --install "$OLDPWD/$uninstall_build" >/dev/null)
    DESTDIR=rel uninstall_from
    expect_tree "$s/work" ""

    echo "-- installed twice into one prefix: the folders the first made go too"
    install_to --prefix "$s/again"
    install_to --prefix "$s/again"
    uninstall_from
    expect_gone "$s/again"

    echo "-- a folder on the way replaced by a symbolic link: its file stays"
    install_to --prefix "$s/swap"
    mkdir -p "$s/elsewhere" && echo "not ours" >"$s/elsewhere/LICENSE"
    rm -rf "$s/swap/share/doc/krelvane" && ln -s "$s/elsewhere" "$s/swap/share/doc/krelvane"
    log=$(expect_status 2 uninstall_from 2>&1)
    grep -F "Left in place: $s/swap/share/doc/krelvane/LICENSE" <<<"$log"
    [ "$(cat "$s/elsewhere/LICENSE")" = "not ours" ]
    [ ! -e "$s/swap/bin/krelvane" ]
}

# Installing into an empty DESTDIR and then uninstalling leaves it empty.
uninstall_leaves_nothing() {
    local destdir=$scratch/uninstall-root
    package_build
    mkdir -p "$destdir"
    DESTDIR=$destdir cmake --install "$package_dir" >/dev/null
    [ -x "$destdir/usr/bin/krelvane" ]
    DESTDIR=$destdir cmake --build "$package_dir" --target uninstall >/dev/null
    expect_tree "$destdir" ""
}
