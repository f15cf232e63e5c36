# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The steps of .ci/run that are neither a workflow preset nor the ctest
# checks of a label, each the function step_NAME of the step NAME (with _
# for -), and the helpers they share. Sourced by .ci/run; every path is
# relative to the project's root.

# skipped_tests ROOT: each test that skipped in the last ctest run of any
# build under ROOT, once, with each distinct message it skipped with (a
# check may skip for one reason in one build and another in the next); a
# check skipped as its label step runs it is not counted. A message counts
# only where ctest took the test as skipped: a test that passed may show
# skips of its own (the FreeBSD guest's test programs).
skipped_tests() {
    local logs
    logs=$(find "$1" -path '*/Testing/Temporary/LastTest.log' 2>/dev/null) || true
    [ -n "$logs" ] || return 0
    # shellcheck disable=SC2086 # one path a line, none with spaces
    awk 'function note(test, why) {
             if (!(test in skipped)) { skipped[test] = why; order[n++] = test }
             else if (!((test, why) in seen)) skipped[test] = skipped[test] "; " why
             seen[test, why] = 1 }
         /^[0-9]+\/[0-9]+ Test: / { test = $3; waiting = 0 }
         /: Skipped$/ { getline why; said[waiting++] = why }
         /^krelvane check skipped: CI runs this check in its label step/ { next }
         /^krelvane check skipped: / { said[waiting++] = substr($0, 25) }
         /^Skip regular expression found in output/ { for (i = 0; i < waiting; i++) note(test, said[i]); waiting = 0 }
         END { if (n) print "== tests skipped:"; for (i = 0; i < n; i++) print "   " order[i] ": " skipped[order[i]] }' $logs
}

# The default build (the preset default), made or brought up to date.
default_dir="build-ci/default"
default_build() { cmake --preset default >/dev/null && cmake --build --preset default >/dev/null; }

# labelled LABEL: the checks of the default build that carry LABEL, each of
# which must run and pass: KRELVANE_CHECKS_MUST_RUN turns a check's skip,
# for want of a tool that its step installs, into its failure. With
# LABEL_TREE set, in that tree of the preset default instead, configured and
# not built, for checks that build every tree they look at.
labelled() {
    local tree=$default_dir
    if [ -n "${LABEL_TREE:-}" ]; then
        tree=$LABEL_TREE
        cmake --preset default -B "$tree" >/dev/null
    else
        default_build
    fi
    KRELVANE_CHECKS_MUST_RUN=1 ctest --test-dir "$tree" -L "^$1\$" --output-on-failure --no-tests=error
}

# One of the README's two commands, "Run" or "Test", as the README gives it;
# fails where the README has none, so that no step runs an empty command.
readme_command() {
    local command
    command=$(sed -n "/^$1 (/,/^    /p" README.md | sed -n 's/^    //p')
    [ -n "$command" ] || { echo "README.md has no command under a paragraph starting \"$1 (\"" >&2; return 1; }
    echo "$command"
}

# The source tarball, made by the default build, holds exactly the files of
# HEAD, and the README's two commands work in it, unpacked in an empty
# directory. This is where the README's test command runs, verbatim; the
# checks of the labels, which their steps run on the default build, show
# there as skipped (KRELVANE_CHECKS_IN_STEPS).
step_source_tarball() {
    local tarball root=build-ci/source-tarball test run
    default_build
    cmake --build "$default_dir" --target dist >/dev/null
    tarball=$(echo "$default_dir"/krelvane-*[0-9].tar.gz)
    diff <(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort) <(git ls-tree -r --name-only HEAD | sort)
    mkdir -p "$root"
    tar -xzf "$tarball" -C "$root"
    test=$(readme_command Test)
    run=$(readme_command Run)
    (cd "$root"/krelvane-* && export KRELVANE_CHECKS_IN_STEPS="the source tarball's" && eval "$test" && eval "$run")
}

# The step that ci-self-check runs (bash .ci/run --self-check): its first
# command fails, so the run must not print the second, and must name the
# step as failed.
step_self_check_fails_midway() {
    false
    echo "went on after a failing command"
}
