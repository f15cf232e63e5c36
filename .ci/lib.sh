# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# The helpers every CI step shares, sourced by .ci/run and by the scripts it
# runs in a private mount namespace. Paths are relative to the project root.

# How many jobs a parallel build, test run or xargs -P may start at once.
JOBS=${JOBS:-$(nproc)}

# built DIR [CMAKE_ARGS...]: the project configured with these arguments and
# built in DIR, once in a run; a step calls it for whatever build it needs.
# built_from SOURCE DIR [CMAKE_ARGS...]: the same, of another source tree.
run_token=${run_token:-"$$-$(date +%s)"}
built_from() {
    local source=$1 dir=$2 marker=$2/ci-built
    shift 2
    if [ -f "$marker" ] && [ "$(head -n 1 "$marker")" = "$run_token" ]; then
        [ "$(tail -n 1 "$marker")" = "$*" ] || { echo "$dir was built with: $(tail -n 1 "$marker")"; return 1; }
        return 0
    fi
    cmake -S "$source" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" --parallel "$JOBS" >/dev/null
    printf '%s\n%s\n' "$run_token" "$*" >"$marker"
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

# The .deb's build: a Release build for /usr that finds its stand-in by an
# absolute directory, as the package recipe in PACKAGING.md makes it.
package_dir=build-ci/package
package_build() {
    built "$package_dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr -DKRELVANE_RELOCATABLE=OFF \
        -DBUILD_TESTING=OFF
}

# krelvane's RUNPATH with the bundled stand-in, relocatable.
# shellcheck disable=SC2016,SC2034 # $ORIGIN is the loader's; the steps use it
origin_runpath='$ORIGIN/../lib/krelvane'

# The RUNPATH (or RPATH) of an ELF file; empty when it has none.
runpath_of() {
    local dynamic
    dynamic=$(readelf -d "$1") || return 1
    sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic"
}

has_runpath() { readelf -d "$1" | grep -qE '\((RUNPATH|RPATH)\)'; }

# Every ELF file under the given directories has no RUNPATH with an empty
# element (which would make the loader search the working directory).
no_empty_runpath_element() {
    local file runpath found=0
    while IFS= read -r -d '' file; do
        readelf -h "$file" >/dev/null 2>&1 || continue
        found=1
        has_runpath "$file" || continue
        runpath=$(runpath_of "$file") || return 1
        case ":$runpath:" in
            *::*) echo "$file: RUNPATH '$runpath' has an empty element"; return 1 ;;
        esac
    done < <(find "$@" -type f -print0)
    [ "$found" = 1 ] || { echo "no ELF file under $*"; return 1; }
}

expect_runpath() {
    local actual
    actual=$(runpath_of "$1") || return 1
    [ "$actual" = "$2" ] || { echo "$1: RUNPATH is '$actual', expected '$2'"; return 1; }
}

expect_no_runpath() {
    ! has_runpath "$1" || { echo "$1 has a RUNPATH: $(runpath_of "$1")"; return 1; }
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

# expect_tree ROOT LISTING: the files and directories under ROOT are exactly these.
expect_tree() {
    local actual
    actual=$(cd "$1" && find . -mindepth 1 | sort | tr '\n' ' ')
    [ "$actual" = "$2" ] || { echo "under $1: '$actual', expected '$2'"; return 1; }
}

# expect_gone PATH: PATH is not there.
expect_gone() { [ ! -e "$1" ] || { echo "$1 is still there"; return 1; }; }

# expect_status STATUS COMMAND...: COMMAND ends with exactly STATUS.
expect_status() {
    local want=$1 status=0
    shift
    "$@" || status=$?
    [ "$status" = "$want" ] || { echo "$* ended with $status, expected $want"; return 1; }
}

# expect_says FILE TEXT: FILE holds TEXT, however CMake wrapped its lines.
expect_says() {
    tr -s ' \n' '  ' <"$1" | grep -F -- "$2" >/dev/null || { echo "$1 does not say: $2"; cat "$1"; return 1; }
}

# expect_refused LOG TEXT CMAKE_ARGS...: configuration fails, saying TEXT.
expect_refused() {
    local log=$1 text=$2
    shift 2
    if cmake "$@" >"$log" 2>&1; then
        echo "configuration accepted: $*"
        return 1
    fi
    expect_says "$log" "$text"
}

# One of the README's two commands, "Run" or "Test", as the README gives it.
readme_command() {
    sed -n "/^$1 (/,/^    /p" README.md | sed -n 's/^    //p'
}
