# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The code itself: the README's test command, warnings under each compiler,
# sanitizers, fortify 3, a multi-config build, static analysis, memory
# checks, formatting, shell scripts, licence lines, and what the binaries
# load. Sourced by .ci/run, after .ci/lib.sh.

# The README's test command, verbatim, in a copy of the checkout's files
# (tracked and untracked, but not ignored), so that its build/ is CI's own.
tests() {
    local tree=build-ci/readme command
    mkdir -p "$tree"
    git ls-files -z -co --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$tree"
    command=$(readme_command Test) && [ -n "$command" ] && echo "$command"
    (cd "$tree" && eval "$command")
    skipped_tests "$tree/build" >>"$scratch/skipped"
}

# krelvane loads neither a C++ runtime nor a data library of its own, and
# has no RUNPATH: it runs wherever it is copied. readelf must succeed, or
# nothing was checked.
lean_binaries() {
    local needed
    default_build
    needed=$(readelf -d "$krelvane") || { echo "readelf cannot read $krelvane"; return 1; }
    grep NEEDED <<<"$needed" || { echo "$krelvane: no NEEDED entries read"; return 1; }
    if grep -E "NEEDED.*\[lib(stdc\+\+|c\+\+|c\+\+abi|cxxrt|supc\+\+|quorvex)\." <<<"$needed"; then
        echo "$krelvane loads a C++ runtime or the data library"
        return 1
    fi
    expect_runpath "$krelvane" ""
}

# Warning-free under each compiler, with warnings as errors (the presets
# warnings-gcc and warnings-clang); the g++ build's compile database is what
# clang-tidy reads. The g++ run also holds the language standard: a user's
# later one is honoured, an earlier one refused.
warnings() {
    preset_built "warnings-$1"
    [ "$1" = gcc ] || return 0
    built build-ci/c++20 -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    grep -q -- '-std=c++20' build-ci/c++20/compile_commands.json || { echo "CMAKE_CXX_STANDARD=20 not honoured"; return 1; }
    expect_refused "$scratch/c++14.log" "krelvane needs C++17 or later" \
        cmake -S . -B build-ci/c++14 -DCMAKE_CXX_STANDARD=14 -DBUILD_TESTING=OFF
}

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# stopping at the first report; a distinct exit code tells a report from the
# status 1 that krelvane gives for a failure.
sanitizers() {
    preset_built sanitizers
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=86 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 tests_pass build-ci/sanitizers
}

# The tests that make files set every mode they rely on, whatever the umask.
umask_independent() {
    local mask
    default_build
    for mask in 0222 0777; do
        echo "umask $mask:"
        (umask "$mask" && "$default_dir/quorvex/tests/quorvex_delete_tests")
    done
}

# Built as where no flag opens a directory for search alone (DragonFly,
# macOS): a data file in a directory that grants search and write but not
# read permission is refused with the failure line and left as it was, and
# no swap of a directory of the path removes anything elsewhere.
no_search_open() {
    local dir=build-ci/no-search-open home=$scratch/no-search-open status=0
    preset_built no-search-open
    gtest_selected "$dir/quorvex/tests/quorvex_delete_tests" Delete.ThePermissionsOfTheCallerDecideWhatIsDeleted \
        ChangingFile.ADirectoryOfThePathSwappedForALinkRemovesNothingOutsideTheDirectoryOpened
    # And krelvane itself, run by an ordinary user on a data file in such a
    # directory of its own, so that the build switch is held by what the
    # program does, not by the tests' reading of it.
    mkdir -p "$home/d"
    cp "$dir/bin/krelvane" examples/sample.qvf "$home/"
    cp examples/sample.qvf "$home/d/data"
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home/d"
    chmod 0300 "$home/d"
    (cd "$home" && as_user ./krelvane d/data >out 2>err) || status=$?
    chmod 0700 "$home/d"
    .ci/failure-line d/data >"$home/expected"
    if [ "$status" -ne 1 ] || [ -s "$home/out" ] || ! cmp -s "$home/expected" "$home/err" ||
        ! cmp -s examples/sample.qvf "$home/d/data"; then
        echo "a data file in a search-only directory was not refused as it should be: status $status (expected 1)"
        echo "  expected on standard error: $(cat "$home/expected")"
        echo "  actual on standard error:   $(cat "$home/err")"
        cmp -s examples/sample.qvf "$home/d/data" || echo "  and the data file was not left as it was"
        return 1
    fi
    echo "refused, and left as it was: a data file in a directory its user may search but not read"
}

# gtest_selected PROGRAM TEST...: runs exactly these tests of PROGRAM, and
# fails unless each of them ran (this GoogleTest has no flag for that).
gtest_selected() {
    local program=$1 log=$scratch/gtest-selected.log filter
    shift
    filter=$(IFS=:; echo "$*")
    "$program" --gtest_filter="$filter" | tee "$log"
    grep -qx "\[==========\] $# tests\? from .* ran\. (.*)" "$log" ||
        { echo "$program: --gtest_filter=$filter did not run $# test(s)"; return 1; }
}

# The whole suite built with -D_FORTIFY_SOURCE=3, under each compiler: g++
# then has the library read through the checking form __pread64_chk, which
# the test hooks must act at too.
fortify_3() {
    local cxx
    for cxx in gcc clang; do
        preset_built "fortify-3-$cxx"
        tests_pass "build-ci/fortify-3-$cxx"
    done
}

# Under Ninja Multi-Config, `cmake --build B && cmake --install B` builds and
# installs Release, the default configuration, and its suite passes; a
# per-configuration flag is read for its own configuration: Release's own
# _FORTIFY_SOURCE=3 under -Werror gets no second definition, and Debug, not
# optimised, gets none.
multi_config() {
    local dir=build-ci/multi-config prefix=$scratch/multi-config
    cmake --preset multi-config -B "$dir" -DCMAKE_CXX_FLAGS=-Werror \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG -U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3" >/dev/null
    cmake --build "$dir" --parallel "$JOBS" >/dev/null
    cmake --install "$dir" --prefix "$prefix" >/dev/null
    .ci/deletes-sample "$prefix/bin/krelvane"
    if [ ! -f "$dir/bin/Release/krelvane" ] || [ -e "$dir/bin/Debug/krelvane" ]; then
        echo "the default configuration was not Release"
        return 1
    fi
    tests_pass "$dir" -C Release
    grep -c -- '-D_FORTIFY_SOURCE=3' "$dir/CMakeFiles/impl-Release.ninja"
    ! grep -- '-D_FORTIFY_SOURCE=2' "$dir/CMakeFiles/impl-Release.ninja" || { echo "Release got a second _FORTIFY_SOURCE"; return 1; }
    cmake --build "$dir" --config Debug --target krelvane >/dev/null
    ! grep -- '-D_FORTIFY_SOURCE' "$dir/CMakeFiles/impl-Debug.ninja" || { echo "Debug got _FORTIFY_SOURCE"; return 1; }
}

project_sources() { git ls-files '*.cpp' '*.h'; }

clang_tidy() {
    preset_built warnings-gcc
    git ls-files '*.cpp' | xargs -P "$JOBS" -n 1 clang-tidy -p build-ci/warnings-gcc --quiet
}

# cppcheck 2.11 and later cut the analysis of many branches short unless
# told to be exhaustive, and report that as a finding.
cppcheck_sources() {
    local level=()
    if grep -q -- --check-level <<<"$(cppcheck --help)"; then level=(--check-level=exhaustive); fi
    cppcheck "${level[@]}" --enable=warning,style,performance,portability --std=c++17 --quiet \
        --error-exitcode=1 --inline-suppr --suppressions-list=.cppcheck-suppressions \
        --library=posix --library=googletest -I quorvex/include -I src src quorvex tests
}

# No error and nothing left allocated, on a delete, refusals and a usage error.
memcheck() {
    local memcheck=(valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all
        --errors-for-leak-kinds=all) run status
    default_build
    .ci/deletes-sample "${memcheck[@]}" "$krelvane"
    # Seven bytes: without the length check the signature comparison would
    # read a byte that was never written.
    printf 'QVFDATA' >"$scratch/short.qvf"
    for run in "$scratch/missing" "-f $scratch/missing" "" "$scratch/short.qvf"; do
        status=0
        # shellcheck disable=SC2086 # the operands are split on purpose
        "${memcheck[@]}" "$krelvane" $run || status=$?
        [ "$status" -ne 99 ] || { echo "memcheck reports on: krelvane $run"; return 1; }
    done
}

formatting() {
    project_sources | xargs clang-format --dry-run --Werror
}

# Every shell script of the tree: the ones run as programs and the ones
# .ci/run sources, each on its own.
shell_scripts() {
    local file scripts=()
    while IFS= read -r file; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
            scripts+=("$file")
        fi
    done < <(git ls-files -co --exclude-standard)
    echo "${scripts[*]}"
    shellcheck -x "${scripts[@]}"
}

# Every tracked source, build and script file starts with its licence lines.
licence_lines() {
    local file missing=()
    while IFS= read -r file; do
        case "$file" in LICENSE | *.md | *.json | examples/*) continue ;; esac
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: BSD-2-Clause' &&
            head -n 4 "$file" | grep -q 'Copyright (c) [0-9]* The krelvane authors' ||
            missing+=("$file")
    done < <(git ls-files)
    [ ${#missing[@]} -eq 0 ] || { echo "no SPDX or copyright line in: ${missing[*]}"; return 1; }
}
