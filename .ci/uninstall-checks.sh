# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The uninstall target in the cases a packager meets, as PACKAGING.md,
# "Uninstalling", promises. Sourced by .ci/run, after .ci/lib.sh.

uninstall_build=build-ci/uninstall

uninstall_from() { cmake --build "$uninstall_build" --target uninstall; }
# An install that is recorded says nothing on standard error.
install_to() {
    local errors
    errors=$(cmake --install "$uninstall_build" "$@" 2>&1 >/dev/null) || { echo "$errors"; return 1; }
    [ -z "$errors" ] || { echo "the install said: $errors"; return 1; }
}

# The files the record holds, one a line.
recorded_files() {
    local hex
    sed -n 's/^file x\([0-9a-f]*\) .*/\1/p' "$uninstall_build/install-record.txt" | while IFS= read -r hex; do
        # shellcheck disable=SC2001 # each pair of digits becomes \xNN
        printf '%b\n' "$(sed 's/../\\x&/g' <<<"$hex")"
    done
}

uninstall_cases() {
    local s=$scratch/uninstall installed log
    built "$uninstall_build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr
    mkdir -p "$s"
    install_to --prefix "$s/probe"
    installed=$(cd "$s/probe" && find . -mindepth 1 | sort | tr '\n' ' ')

    echo "-- every file installed lies in an install directory, and is recorded as CMake lists it"
    diff <(sort "$uninstall_build/install_manifest.txt") <(recorded_files | sort)
    uninstall_from >/dev/null
    expect_gone "$s/probe"

    echo "-- brackets in DESTDIR, and a user's files in directories the install made"
    local stage="$s/stage[1]"
    mkdir -p "$stage/etc"
    echo mine >"$stage/etc/site.conf"
    DESTDIR=$stage install_to
    echo mine >"$stage/usr/bin/other-tool"
    echo mine >"$stage/usr/share/doc/probe-NOTFOUND"
    DESTDIR=$stage uninstall_from
    expect_tree "$stage" "./etc ./etc/site.conf ./usr ./usr/bin ./usr/bin/other-tool ./usr/share ./usr/share/doc ./usr/share/doc/probe-NOTFOUND "

    echo "-- an unmatched bracket in DESTDIR, and ']==]' in the prefix, installed twice"
    DESTDIR="$s/open[" install_to
    DESTDIR="$s/open[" uninstall_from
    expect_gone "$s/open["
    install_to --prefix "$s/close]==]"
    install_to --prefix "$s/close]==]"
    uninstall_from
    expect_gone "$s/close]==]"

    echo "-- an install of a component with no files keeps the record of the install before it"
    install_to --prefix "$s/kept"
    install_to --prefix "$s/kept" --component Development
    uninstall_from >/dev/null
    expect_gone "$s/kept"

    echo "-- a relative prefix, resolved where the install runs; it never hangs"
    mkdir -p "$s/here"
    (cd "$s/here" && timeout 120 cmake --install "$OLDPWD/$uninstall_build" --prefix inst >/dev/null)
    (cd "$s/here" && timeout 120 cmake --install "$OLDPWD/$uninstall_build" --prefix ./inst >/dev/null)
    expect_tree "$s/here/inst" "$installed"
    uninstall_from
    expect_tree "$s/here" ""

    echo "-- a ';' in the prefix: installed, not recorded, said so in one line; uninstall refuses"
    mkdir -p "$s/semi"
    echo data >"$s/semi/x"
    log=$(cmake --install "$uninstall_build" --prefix "$s/semi/x;y" 2>&1 >/dev/null)
    [ "$(wc -l <<<"$log")" = 1 ] && grep -F "this install is not recorded" <<<"$log"
    log=$(expect_status 2 uninstall_from 2>&1)
    expect_says <(echo "$log") "is not recorded, as the install directory '$s/semi/x;y/"
    [ "$(cat "$s/semi/x")" = data ]
    expect_tree "$s/semi/x;y" "$installed"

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
    echo "a file where a directory must go" >"$s/P"
    expect_status 1 cmake --install "$uninstall_build" --prefix "$s/P" >/dev/null 2>&1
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

    echo "-- cpack's staging install leaves the record alone; an install under _CPack_Packages is recorded"
    mkdir -p "$s/D"
    DESTDIR=$s/D install_to
    (cd "$uninstall_build" && cpack -G TGZ >/dev/null)
    DESTDIR=$s/D uninstall_from
    expect_tree "$s/D" ""
    [ -n "$(ls "$uninstall_build"/_CPack_Packages/*/TGZ/*/bin/krelvane)" ]
    install_to --prefix "$s/A"
    install_to --prefix "$s/_CPack_Packages/C"
    uninstall_from
    expect_gone "$s/_CPack_Packages"
    expect_tree "$s/A" "$installed"
    rm -rf "$s/A"

    echo "-- a relative DESTDIR, resolved where the install ran; another DESTDIR is refused"
    mkdir -p "$s/work"
    (cd "$s/work" && DESTDIR=rel cmake --install "$OLDPWD/$uninstall_build" >/dev/null)
    log=$(DESTDIR=$s/elsewhere expect_status 2 uninstall_from 2>&1)
    expect_says <(echo "$log") "Nothing removed: the last install from $PWD/$uninstall_build went to DESTDIR='$s/work/rel'"
    [ -x "$s/work/rel/usr/bin/krelvane" ]
    DESTDIR=rel uninstall_from
    expect_tree "$s/work" ""

    echo "-- installed twice into one prefix: the directories the first made go too"
    install_to --prefix "$s/again"
    install_to --prefix "$s/again"
    uninstall_from
    expect_gone "$s/again"

    echo "-- a directory the install made, removed and made again by the user: it stays"
    install_to --prefix "$s/remade"
    rm -rf "$s/remade/share/doc/krelvane"
    mkdir "$s/remade/share/doc/krelvane"
    install_to --prefix "$s/remade"
    uninstall_from
    expect_tree "$s/remade" "./share ./share/doc ./share/doc/krelvane "
    rm -rf "$s/remade"

    echo "-- a directory on the way replaced by a symbolic link: its file stays"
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
