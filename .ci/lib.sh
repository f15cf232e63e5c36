# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The helpers every CI step shares, sourced by .ci/run and by the scripts it
# runs in a private mount namespace. Paths are relative to the project root.

# How many jobs a parallel build or test run may start at once.
JOBS=${JOBS:-$(nproc)}

# need_packages PACKAGE...: installs those of the Debian packages that are
# missing, waiting for the package lock while another install holds it.
need_packages() {
    local missing=() sudo="" pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null ||
            { echo "this step needs these packages, and installing them needs root: ${missing[*]}" >&2; return 1; }
        sudo=sudo
    fi
    echo "== installing: ${missing[*]}"
    # apt-get install waits for the lock itself; update does not, and is
    # tried again while another holds it, for up to ten minutes.
    local apt=(apt-get -q -o DPkg::Lock::Timeout=600) tries=0 log
    until log=$($sudo "${apt[@]}" update 2>&1); do
        if ! grep -q "Could not get lock" <<<"$log" || [ $((tries += 1)) -ge 120 ]; then
            echo "$log" >&2
            return 1
        fi
        sleep 5
    done
    $sudo env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
}

# built DIR [CMAKE_ARGS...]: the project configured with these arguments and
# built in DIR (under build-ci/), once in a run; a step calls it for
# whatever build it needs. built_from SOURCE DIR [CMAKE_ARGS...]: the same,
# of another source tree.
built_from() {
    local source=$1 dir=$2 marker=$2/ci-built
    shift 2
    if [ -f "$marker" ]; then
        [ "$(cat "$marker")" = "$*" ] || { echo "$dir was built with: $(cat "$marker")"; return 1; }
        return 0
    fi
    cmake -S "$source" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$JOBS" >/dev/null
    printf '%s\n' "$*" >"$marker"
}
built() { built_from . "$@"; }

# install_stand_in DIR PREFIX [CMAKE_ARGS...]: the stand-in built on its own
# in DIR and installed into PREFIX.
install_stand_in() {
    local dir=$1 prefix=$2
    shift 2
    built_from quorvex "$dir" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
    cmake --install "$dir" >/dev/null
}

# The default build: what the README's commands build.
default_dir=build-ci/default
default_build() { built "$default_dir"; }

# preset_built NAME: the build of the CMake preset NAME, in build-ci/NAME.
preset_built() { built "build-ci/$1" --preset "$1" -B "build-ci/$1"; }

# tests_pass DIR [CTEST_ARGS...]: the build's whole suite passes; the tests
# it skipped are noted, with why, for the run's last lines.
tests_pass() {
    local dir=$1
    shift
    ctest --test-dir "$dir" -j "$JOBS" --output-on-failure --no-tests=error "$@"
    skipped_tests "$dir" >>"$scratch/skipped"
}

# skipped_tests DIR: "TEST (DIR): why" for each test of the last ctest run in
# DIR that GoogleTest skipped, why being the message it skipped with.
skipped_tests() {
    local log=$1/Testing/Temporary/LastTest.log
    [ -f "$log" ] || return 0
    awk -v dir="$1" '
        /^[0-9]+\/[0-9]+ Test: / { test = $3 }
        /: Skipped$/ { getline why; skipped[test] = why }
        END { for (t in skipped) print t " (" dir "): " skipped[t] }' "$log"
}

# The krelvane of the default build.
# shellcheck disable=SC2034 # the steps use it
krelvane=$default_dir/bin/krelvane

# The RUNPATH (or RPATH) of an ELF file; empty when it has none.
runpath_of() {
    local dynamic
    dynamic=$(readelf -d "$1") || return 1
    sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic"
}

# expect_runpath FILE RUNPATH: FILE's RUNPATH is exactly that ("" for none).
expect_runpath() {
    local actual
    actual=$(runpath_of "$1") || return 1
    [ "$actual" = "$2" ] || { echo "$1: RUNPATH is '$actual', expected '$2'"; return 1; }
}

# cache_value DIR NAME: what the configuration in DIR chose for NAME.
cache_value() { sed -n "s/^$2:[A-Z]*=//p" "$1/CMakeCache.txt"; }

# expect_library DIR FOUND_BY LIBRARY: the configuration in DIR chose the
# installed LIBRARY, found by FOUND_BY (package, pkg-config or files).
expect_library() {
    local found_by library
    found_by=$(cache_value "$1" KRELVANE_QUORVEX_FOUND_BY)
    library=$(cache_value "$1" KRELVANE_QUORVEX_LIBRARY)
    [ "$found_by $library" = "$2 $3" ] || { echo "$1: found by $found_by: $library; expected $2: $3"; return 1; }
    echo "$1: data library found by $found_by: $library"
}

# modes_for_everyone LISTING: every entry of a listing (tar -tv, find -ls
# style: the mode first) can be read, and entered or run where it should
# be, by all.
modes_for_everyone() {
    local odd
    odd=$(grep -vE '^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx) ' <<<"$1" || true)
    [ -z "$odd" ] || { echo "not for everyone: $odd"; return 1; }
}

# tree_modes ROOT: what modes_for_everyone reads, of the tree under ROOT.
tree_modes() { (cd "$1" && find . -mindepth 1 -printf '%M %p\n'); }

# expect_says FILE TEXT: FILE holds TEXT, however CMake wrapped its lines.
expect_says() {
    tr -s ' \n' '  ' <"$1" | grep -F -- "$2" >/dev/null || { echo "$1 does not say: $2"; cat "$1"; return 1; }
}

# expect_refused LOG TEXT COMMAND...: COMMAND fails, saying TEXT.
expect_refused() {
    local log=$1 text=$2
    shift 2
    if "$@" >"$log" 2>&1; then
        echo "accepted: $*"
        return 1
    fi
    expect_says "$log" "$text"
}

# user_copy: the scripts and the sample that a step runs as another user,
# copied to the scratch directory, which every user can reach, as a
# checkout in a private home directory is not; prints the copy's directory.
user_copy() {
    local copy=$scratch/user-copy
    if [ ! -d "$copy" ]; then
        mkdir -p "$copy/.ci" "$copy/examples"
        mkdir -p "$copy/tests"
        cp .ci/deletes-sample .ci/refuses-text .ci/failure-line "$copy/.ci/"
        cp examples/sample.qvf "$copy/examples/"
        cp tests/messages.txt "$copy/tests/"
        chmod -R a+rX "$copy"
    fi
    echo "$copy"
}

# as_user COMMAND...: COMMAND as the ordinary user nobody when run as root,
# else as the user running CI.
as_user() {
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

# One of the README's two commands, "Run" or "Test", as the README gives it.
readme_command() {
    sed -n "/^$1 (/,/^    /p" README.md | sed -n 's/^    //p'
}
