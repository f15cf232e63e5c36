# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The code itself: the README's test command, warnings under each compiler,
# sanitizers, static analysis, memory checks, formatting, shell scripts,
# licence lines, and what the binaries load. Sourced by .ci/run, after
# .ci/lib.sh.

# The README's test command.
tests() {
    local command
    command=$(readme_command Test) && [ -n "$command" ] && echo "$command" && eval "$command"
}

# Neither the program nor the library may load a C++ runtime, whichever the
# toolchain has; readelf must succeed on each, or nothing was checked.
lean_binaries() {
    local binary needed
    built build
    for binary in build/bin/krelvane build/lib/krelvane/libquorvex.so.1; do
        needed=$(readelf -d "$binary") || { echo "readelf cannot read $binary"; return 1; }
        grep -q NEEDED <<<"$needed" || { echo "$binary: no NEEDED entries read"; return 1; }
        if grep -E "NEEDED.*\[lib(stdc\+\+|c\+\+|c\+\+abi|cxxrt|supc\+\+)\." <<<"$needed"; then
            echo "$binary loads a C++ runtime"
            return 1
        fi
    done
}

# Warning-free under each compiler, with warnings as errors; the g++ build's
# compile database is what clang-tidy reads.
warnings_build() {
    CXX=$1 built "build-ci/warnings-$1" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror"
}

# The g++ run also holds the language standard: a user's later one is
# honoured, an earlier one refused.
warnings() {
    warnings_build "$1"
    [ "$1" = g++ ] || return 0
    built build-ci/c++20 -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    grep -q -- '-std=c++20' build-ci/c++20/compile_commands.json || { echo "CMAKE_CXX_STANDARD=20 not honoured"; return 1; }
    expect_refused "$scratch/c++14.log" "krelvane needs C++17 or later" -S . -B build-ci/c++14 \
        -DCMAKE_CXX_STANDARD=14 -DBUILD_TESTING=OFF
}

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# stopping at the first report; a distinct exit code tells a report from the
# status 1 that krelvane gives for a failure.
sanitizers() {
    local flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
    built build-ci/sanitize -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="$flags" -DCMAKE_SHARED_LINKER_FLAGS="$flags"
    ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:exitcode=86 \
        UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:exitcode=86 \
        ctest --test-dir build-ci/sanitize --output-on-failure
}

# The tests that make files set every mode they rely on, whatever the umask.
umask_independent() {
    local mask
    built build
    for mask in 0222 0777; do
        echo "umask $mask:"
        (umask "$mask" && build/tests/krelvane_delete_tests)
    done
}

# Built as where no flag opens a directory for search alone (DragonFly,
# macOS): a data file in a directory that grants search and write but not
# read permission is refused with the failure line and left as it was, and
# no swap of a directory of the path removes anything elsewhere.
no_search_open() {
    local dir=build-ci/no-search-open home=$scratch/no-search-open as_user=() status=0
    built "$dir" -DCMAKE_CXX_FLAGS=-DQUORVEX_ASSUME_NO_SEARCH_OPEN
    gtest_selected "$dir/tests/krelvane_delete_tests" Delete.ThePermissionsOfTheCallerDecideWhatIsDeleted \
        ChangingFile.ADirectoryOfThePathSwappedForALinkRemovesNothingOutsideTheDirectoryOpened
    # And krelvane itself, run by an ordinary user on a data file in such a
    # directory of its own, so that the build switch is held by what the
    # program does, not by the tests' reading of it.
    mkdir -p "$home/bin" "$home/lib/krelvane" "$home/d"
    cp "$dir/bin/krelvane" "$home/bin/"
    cp -P "$dir"/lib/krelvane/libquorvex.so* "$home/lib/krelvane/"
    cp examples/sample.qvf "$home/d/data"
    if [ "$(id -u)" -eq 0 ]; then
        chown -R nobody:nogroup "$home/d"
        as_user=(runuser -u nobody --)
    fi
    chmod 0300 "$home/d"
    (cd "$home" && "${as_user[@]}" bin/krelvane d/data >out 2>err) || status=$?
    chmod 0700 "$home/d"
    printf 'Unable to delete storage at: d/data\n' >"$home/expected"
    if [ "$status" -ne 1 ] || [ -s "$home/out" ] || ! cmp -s "$home/expected" "$home/err" ||
        ! cmp -s examples/sample.qvf "$home/d/data"; then
        echo "a data file in a search-only directory was not refused as it should be: status $status, stderr: $(cat "$home/err")"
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
    local cxx dir
    for cxx in g++ clang++; do
        dir=build-ci/fortify-3-$cxx
        CXX=$cxx built "$dir" -DCMAKE_CXX_FLAGS="-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=3"
        ctest --test-dir "$dir" --output-on-failure --no-tests=error
    done
}

project_sources() { git ls-files '*.cpp' '*.h'; }

clang_tidy() {
    warnings_build g++
    git ls-files '*.cpp' | xargs -P "$JOBS" -n 1 clang-tidy -p build-ci/warnings-g++ --quiet
}

cppcheck_sources() {
    cppcheck --enable=warning,style,performance,portability --std=c++17 --quiet \
        --error-exitcode=1 --inline-suppr --suppressions-list=.cppcheck-suppressions \
        --library=posix --library=googletest -I quorvex/include -I src src quorvex tests
}

# No error and nothing left allocated, on a delete, refusals and a usage error.
memcheck() {
    local memcheck=(valgrind -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all
        --errors-for-leak-kinds=all) run status
    built build
    .ci/deletes-sample "${memcheck[@]}" build/bin/krelvane
    # Seven bytes: without the length check the signature comparison would
    # read a byte that was never written.
    printf 'QVFDATA' >"$scratch/short.qvf"
    for run in "$scratch/missing" "-f $scratch/missing" "" "$scratch/short.qvf"; do
        status=0
        # shellcheck disable=SC2086 # the operands are split on purpose
        "${memcheck[@]}" build/bin/krelvane $run || status=$?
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
        case "$file" in LICENSE | *.md | examples/*) continue ;; esac
        head -n 3 "$file" | grep -q 'SPDX-License-Identifier: BSD-2-Clause' &&
            head -n 4 "$file" | grep -q 'Copyright (c) [0-9]* The krelvane authors' ||
            missing+=("$file")
    done < <(git ls-files)
    [ ${#missing[@]} -eq 0 ] || { echo "no SPDX or copyright line in: ${missing[*]}"; return 1; }
}
