#!/bin/sh
# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Runs in the FreeBSD guest as root, as /payload/run.sh (the check
# tests/build-checks/freebsd_guest.cmake makes the payload). The installed
# krelvane deletes, refuses and stays quiet (.ci/smoke, as the guest has no
# CMake); then every test program of the build tree runs, unpacked at its
# build-host paths, in a build directory that only root may enter, as one under
# FreeBSD's /root is. Exits 0 only if all of it passed and no test skipped
# but those that the system itself rules out.
# shellcheck source=/dev/null # written by freebsd_guest.cmake
. /payload/env.sh
failures=0
check() { # check WHAT COMMAND...
    what=$1
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}
tar -xpf /payload/tree.tar -C /
chmod 0700 "$BUILD"
work=$(mktemp -d /tmp/krelvane.XXXXXX)
k=/payload/installed/bin/krelvane
uname -sr

check "installed krelvane deletes the sample, refuses a text file with the failure line, and quietly with -f" \
    /payload/.ci/smoke "$k"

for test in $TESTS; do
    echo "--- $test"
    (cd "$work" && "$BUILD/$test") >"$work/log" 2>&1
    status=$?
    cat "$work/log"
    check "$test passes" [ $status -eq 0 ]
    # The skips FreeBSD itself rules out: exec refuses an empty argument
    # vector, there are no block devices, no overlay mounts and no mount
    # namespaces.
    skipped=$(sed -n 's/^\[  SKIPPED \] \([A-Za-z_][A-Za-z0-9_]*\.[A-Za-z0-9_]*\).*/\1/p' "$work/log" | sort -u |
        grep -v -e '^CommandLine\.NoArgumentVectorAtAllGivesTheUsageLine$' \
            -e '^ChangingFile\.ABlockDeviceRenamedOverTheNameBeforeTheOpenIsNotRemoved$' \
            -e '^ChangingFile\.AFileWithTheSameInodeNumberOnAnotherFileSystemIsNotRemoved$' \
            -e '^ChangingFile\.AMountPointIsRemovedInTheWindowOnlyWhenMountedOnInAnotherNamespace$')
    check "$test skips nothing else${skipped:+ (skipped: $skipped)}" [ -z "$skipped" ]
done
echo "--- $failures check(s) failed"
[ "$failures" -eq 0 ]
