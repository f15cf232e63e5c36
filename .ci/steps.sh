# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# The steps of .ci/run that are more than their workflow preset, each the
# function of the step's name (with _ for -), and the helpers they share.
# Sourced by .ci/run; every path is relative to the project's root.

# need_packages PACKAGE...: installs those of the Debian packages that are
# missing, waiting for the package lock while another install holds it.
need_packages() {
    local missing sudo=""
    read -r -a missing <<<"$(missing_packages "$@" | tr '\n' ' ')"
    [ ${#missing[@]} -gt 0 ] || return 0
    if [ "$(id -u)" -ne 0 ]; then
        sudo -n true 2>/dev/null ||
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

# skipped_tests ROOT: each test that skipped in the last ctest run of any
# build under ROOT, once, with each distinct message it skipped with (a
# check may skip for one reason in one build and another in the next).
skipped_tests() {
    local logs
    logs=$(find "$1" -path '*/Testing/Temporary/LastTest.log' 2>/dev/null) || true
    [ -n "$logs" ] || return 0
    # shellcheck disable=SC2086 # one path a line, none with spaces
    awk 'function note(test, why) {
             if (!(test in skipped)) { skipped[test] = why; order[n++] = test }
             else if (!((test, why) in seen)) skipped[test] = skipped[test] "; " why
             seen[test, why] = 1 }
         /^[0-9]+\/[0-9]+ Test: / { test = $3 }
         /: Skipped$/ { getline why; note(test, why) }
         /^krelvane check skipped: / { note(test, substr($0, 25)) }
         END { if (n) print "== tests skipped:"; for (i = 0; i < n; i++) print "   " order[i] ": " skipped[order[i]] }' $logs
}

# build_tree SOURCE DIR [CMAKE_ARGS...]: SOURCE configured with those
# arguments and built in DIR.
build_tree() {
    local source=$1 dir=$2
    shift 2
    cmake -S "$source" -B "$dir" "$@" >/dev/null
    cmake --build "$dir" >/dev/null
}

# The default build (the preset default), made or brought up to date.
default_dir="build-ci/default"
default_build() { cmake --preset default >/dev/null && cmake --build --preset default >/dev/null; }

# labelled LABEL: the checks of the default build that carry LABEL, each of
# which must run and pass: one that skipped, for want of a tool that its
# step installs, fails the step.
labelled() {
    local log
    default_build
    log=$(ctest --preset default -L "^$1\$" 2>&1) || { echo "$log"; return 1; }
    echo "$log"
    ! grep -q "did not run" <<<"$log" || { echo "a check labelled $1 did not run"; return 1; }
}

# install_stand_in DIR PREFIX [CMAKE_ARGS...]: the stand-in built on its own
# in DIR and installed into PREFIX.
install_stand_in() {
    local dir=$1 prefix=$2
    shift 2
    build_tree quorvex "$dir" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
    cmake --install "$dir" >/dev/null
}

# The RUNPATH (or RPATH) of an ELF file; empty when it has none.
runpath_of() {
    local dynamic
    dynamic=$(readelf -d "$1") || return 1
    sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\2/p' <<<"$dynamic"
}

# expect_runpath FILE RUNPATH: FILE's RUNPATH is exactly that ("" for none).
expect_runpath() {
    local actual
    actual=$(runpath_of "$1")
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

# expect_refused TEXT COMMAND...: COMMAND fails, saying TEXT, however CMake
# wrapped its lines.
expect_refused() {
    local text=$1 log
    shift
    if log=$("$@" 2>&1); then
        echo "accepted: $*"
        return 1
    fi
    tr -s ' \n' '  ' <<<"$log" | grep -qF -- "$text" || { echo "$* did not say: $text"; echo "$log"; return 1; }
}

# user_copy: the smoke script, the sample and the messages, copied to the
# scratch directory, which every user can reach, as a checkout in a private
# home directory is not, with a tmp/ that all may write; prints the copy's
# directory.
user_copy() {
    local copy=$scratch/user-copy
    if [ ! -d "$copy" ]; then
        mkdir -p "$copy/.ci" "$copy/examples" "$copy/tests" "$copy/tmp"
        chmod 1777 "$copy/tmp"
        cp .ci/smoke "$copy/.ci/"
        cp examples/sample.qvf "$copy/examples/"
        cp tests/messages.txt "$copy/tests/"
        chmod -R a+rX "$copy"
    fi
    echo "$copy"
}

# as_user COMMAND...: COMMAND as the ordinary user nobody when run as root,
# else as the user running CI, with its temporary files in the user copy.
as_user() {
    local tmp
    tmp=$(user_copy)/tmp
    if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- env TMPDIR="$tmp" "$@"; else TMPDIR=$tmp "$@"; fi
}

# One of the README's two commands, "Run" or "Test", as the README gives it;
# fails where the README has none, so that no step runs an empty command.
readme_command() {
    local command
    command=$(sed -n "/^$1 (/,/^    /p" README.md | sed -n 's/^    //p')
    [ -n "$command" ] || { echo "README.md has no command under a paragraph starting \"$1 (\"" >&2; return 1; }
    echo "$command"
}

# copy_checkout DIR: the checkout's files (tracked and untracked, but not
# ignored) copied into DIR.
copy_checkout() {
    mkdir -p "$1"
    git ls-files -z -co --exclude-standard | tar --null -T - -cf - | tar -xf - -C "$1"
}

# The README's test command, verbatim, in a copy of the checkout, so that
# its build/ is CI's own.
tests() {
    local tree=build-ci/readme command
    copy_checkout "$tree"
    command=$(readme_command Test)
    echo "$command"
    (cd "$tree" && eval "$command")
}

# The g++ build also holds the language standard: a user's later one is
# honoured.
warnings_gcc() {
    cmake --workflow --preset warnings-gcc
    build_tree . build-ci/c++20 -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    grep -q -- '-std=c++20' build-ci/c++20/compile_commands.json || { echo "CMAKE_CXX_STANDARD=20 not honoured"; return 1; }
}

# ran_and_passed PRESET TEST...: exactly these tests of the preset's build
# ran, and each passed, none skipped.
ran_and_passed() {
    local preset=$1 log
    shift
    log=$(ctest --preset "$preset" -R "^($(IFS='|'; echo "$*"))\$" 2>&1) || { echo "$log"; return 1; }
    echo "$log"
    if ! grep -q "tests passed, 0 tests failed out of $#\$" <<<"$log" || grep -q "did not run" <<<"$log"; then
        echo "not each of these $# tests ran and passed: $*"
        return 1
    fi
}

# Under Ninja Multi-Config (the preset), `cmake --build B && cmake --install B`
# builds and installs Release, the default configuration, whose suite passes;
# a per-configuration flag is read for its own configuration: Release's own
# _FORTIFY_SOURCE=3 under -Werror gets no second definition, and Debug, not
# optimised, gets none.
multi_config() {
    local dir=build-ci/multi-config prefix=$scratch/multi-config
    cmake --workflow --preset multi-config
    cmake --install "$dir" --prefix "$prefix" >/dev/null
    .ci/smoke "$prefix/bin/krelvane"
    if [ ! -f "$dir/bin/Release/krelvane" ] || [ -e "$dir/bin/Debug/krelvane" ]; then
        echo "the default configuration was not Release"
        return 1
    fi
    grep -c -- '-D_FORTIFY_SOURCE=3' "$dir/CMakeFiles/impl-Release.ninja"
    ! grep -- '-D_FORTIFY_SOURCE=2' "$dir/CMakeFiles/impl-Release.ninja" || { echo "Release got a second _FORTIFY_SOURCE"; return 1; }
    cmake --build "$dir" --config Debug --target krelvane >/dev/null
    ! grep -- '-D_FORTIFY_SOURCE' "$dir/CMakeFiles/impl-Debug.ninja" || { echo "Debug got _FORTIFY_SOURCE"; return 1; }
}

# Built as where no flag opens a directory for search alone (DragonFly,
# macOS): the suite passes, the tests of that case among them; and
# krelvane itself, run by an ordinary user on a data file in a directory
# that grants search and write but not read, refuses it with the failure
# line and leaves it as it was.
no_search_open() {
    local home=$scratch/no-search-open status=0
    cmake --workflow --preset no-search-open
    ran_and_passed no-search-open Delete.ThePermissionsOfTheCallerDecideWhatIsDeleted \
        ChangingFile.ADirectoryOfThePathSwappedForALinkRemovesNothingOutsideTheDirectoryOpened
    mkdir -p "$home/d"
    cp build-ci/no-search-open/bin/krelvane "$home/"
    cp -r "$(user_copy)/." "$home/"
    cp examples/sample.qvf "$home/d/data"
    [ "$(id -u)" -ne 0 ] || chown -R nobody:nogroup "$home/d"
    chmod 0300 "$home/d"
    (cd "$home" && as_user .ci/smoke --refuses d/data ./krelvane) || status=$?
    chmod 0700 "$home/d"
    [ "$status" -eq 0 ]
}

# cppcheck 2.11 and later cut the analysis of many branches short unless
# told to be exhaustive, and report that as a finding; 2.10 has no such
# option. (So this is not a preset: a preset cannot give an option only to
# the versions that have it.)
cppcheck() {
    local level=()
    if grep -q -- --check-level <<<"$(command cppcheck --help)"; then level=(--check-level=exhaustive); fi
    command cppcheck "${level[@]}" --enable=warning,style,performance,portability --std=c++17 --quiet \
        --error-exitcode=1 --inline-suppr --suppressions-list=.cppcheck-suppressions \
        --library=posix --library=googletest -I quorvex/include -I src src quorvex tests
}

format() { git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror; }

# Every shell script of the tree: the ones run as programs and the ones
# .ci/run sources, each on its own.
shellcheck() {
    local file scripts=()
    while IFS= read -r file; do
        if [[ $file == *.sh ]] || head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b'; then
            scripts+=("$file")
        fi
    done < <(git ls-files -co --exclude-standard)
    echo "${scripts[*]}"
    command shellcheck -x "${scripts[@]}"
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

# The tests that make files set every mode they rely on, whatever the umask.
umask_independent() {
    local mask
    default_build
    for mask in 0222 0777; do
        echo "umask $mask:"
        (umask "$mask" && "$default_dir/quorvex/tests/quorvex_delete_tests")
    done
}

# The install checks (label install), and the installed program, moved
# elsewhere, run by an ordinary user.
install() {
    local prefix=$scratch/install
    labelled install
    cmake --install "$default_dir" --prefix "$prefix/prefix" >/dev/null
    mv "$prefix/prefix" "$prefix/moved"
    as_user "$(user_copy)/.ci/smoke" "$prefix/moved/bin/krelvane"
}

# The stand-in installed on its own into system directories, in a private
# mount namespace whose overlays take every write (.ci/system-library-check).
system_library() {
    unshare -m bash .ci/system-library-check "$scratch/system-library"
    [ ! -e /usr/local/lib/libquorvex.so.1 ] && ! ls /usr/lib/*/libquorvex* /usr/lib64/libquorvex* 2>/dev/null
}

# What configuration refuses (label configure-refusals).
configure_refusals() { labelled configure-refusals; }

# packed DIR [CMAKE_ARGS...]: the preset packages configured in DIR with those
# arguments, built, and packed under umask 022 (cpack -G DEB and TGZ);
# prints the .deb and the tarball, one a line.
packed() {
    local dir=$1
    shift
    cmake --preset packages -B "$dir" "$@" >/dev/null
    cmake --build "$dir" >/dev/null
    (umask 022 && cpack_in "$dir" -G DEB && cpack_in "$dir" -G TGZ) | grep -F generated >&2
    printf '%s\n' "$dir"/krelvane_*.deb "$dir"/krelvane-*.tar.gz
}

# cpack_in DIR CPACK_ARGS...: cpack run in DIR.
cpack_in() (
    cd "$1" && shift && cpack "$@"
)

# lintian_clean DEB: no tag but those PACKAGING.md accepts, under "what it
# still shows" in its section "Packages": an error or warning not listed
# there fails, and so does one listed at another level than information.
# shellcheck disable=SC2016 # the backquotes are PACKAGING.md's, not commands
lintian_clean() {
    local report tag accepted
    accepted=$(sed -n '/^## Packages/,/^## /p' PACKAGING.md | sed -n '/what it still shows/,/^- /p' |
        grep -o '`[a-z0-9-]*`' | tr -d '`' | sort -u)
    [ -n "$accepted" ] || { echo "PACKAGING.md names no tag that lintian may show"; return 1; }
    report=$(lintian --fail-on error,warning --display-info "$1" 2>&1) || { echo "$report"; return 1; }
    echo "$report"
    while IFS= read -r tag; do
        grep -qxF -- "${tag#I: }" <<<"$accepted" || { echo "lintian tag $tag is not accepted by PACKAGING.md"; return 1; }
    done < <(sed -n 's/^\([IWE]\): [^:]*: \([a-z0-9-]*\).*/\1: \2/p' <<<"$report" | sort -u)
}

# The .deb: lintian-clean, the fields and files Debian needs, installing
# under /usr whatever the build's prefix, and, like the tarball, every entry
# readable by all and no file of the data library.
packages() {
    local deb tgz root=$scratch/deb-root field other
    { read -r deb && read -r tgz; } < <(packed build-ci/packages)
    lintian_clean "$deb"
    dpkg-deb -I "$deb"
    for field in Package Version Architecture Maintainer Description Section; do
        [ -n "$(dpkg-deb -f "$deb" "$field")" ] || { echo "no $field field"; return 1; }
    done
    dpkg-deb -f "$deb" Depends | grep -q 'libc6 (>=' || { echo "Depends not computed"; return 1; }
    modes_for_everyone "$(dpkg-deb -c "$deb")"
    modes_for_everyone "$(tar -tvzf "$tgz")"
    ! { dpkg-deb -c "$deb" && tar -tvzf "$tgz"; } | grep -F libquorvex || { echo "a package holds the data library"; return 1; }
    dpkg-deb -x "$deb" "$root"
    grep -q '^License: BSD-2-Clause' "$root/usr/share/doc/krelvane/copyright"
    gzip -t "$root/usr/share/doc/krelvane/changelog.gz" "$root/usr/share/man/man1/krelvane.1.gz"
    [ ! -e "$root/usr/share/man/man1/krelvane.1" ] && [ ! -e "$root/usr/share/doc/krelvane/LICENSE" ]
    expect_runpath "$root/usr/bin/krelvane" ""
    ! grep -q '\.symtab' <<<"$(readelf -S -W "$root/usr/bin/krelvane")" || { echo "krelvane is not stripped"; return 1; }
    # Under any umask but 022, cpack refuses to pack.
    expect_refused "cpack packs under umask 022 alone" bash -c 'umask 077 && cd build-ci/packages && cpack -G DEB'
    # Built for another prefix, the .deb still installs under /usr.
    read -r other < <(packed build-ci/packages-opt -DCMAKE_INSTALL_PREFIX=/opt/krelvane)
    diff <(dpkg-deb -c "$deb" | awk '{ print $1, $6 }') <(dpkg-deb -c "$other" | awk '{ print $1, $6 }')
}

# Odd build paths and install directories: CPack packs in a path with
# spaces. A source or build path with a pattern character is refused at
# configure, and so is packing into such a directory (cpack -B), where
# CPack's own globs would go wrong. Absolute manual and documentation
# directories give a lintian-clean .deb, and a tarball is refused, as it is
# unpacked anywhere.
package_paths() {
    local spaced="$scratch/with spaces/build" odd deb tgz sdeb stgz absolute=build-ci/absolute-dirs adeb
    { read -r deb && read -r tgz; } < <(packed build-ci/packages)
    { read -r sdeb && read -r stgz; } < <(packed "$spaced")
    same_entries "$deb" "$sdeb"
    same_entries "$tgz" "$stgz"
    for odd in "br[1]" "st*r" "q?m"; do
        mkdir -p "$scratch/$odd"
        expect_refused "which the build's commands would take as a pattern" cmake --preset packages -B "$scratch/$odd/build"
        expect_refused "cpack cannot pack in" cpack_in "$spaced" -G DEB -B "$scratch/$odd"
    done
    cmake --preset packages -B "$absolute" -DCMAKE_INSTALL_MANDIR=/usr/share/man \
        -DCMAKE_INSTALL_DOCDIR=/usr/share/doc/krelvane >/dev/null
    cmake --build "$absolute" >/dev/null
    cpack_in "$absolute" -G DEB >/dev/null
    adeb=$(echo "$absolute"/krelvane_*.deb)
    lintian_clean "$adeb"
    same_entries "$deb" "$adeb"
    expect_refused "ABSOLUTE path INSTALL DESTINATION forbidden" cpack_in "$absolute" -G TGZ
}

# same_entries A B: two packages (.deb or tarball) hold the same files, with
# the same modes. Sizes may differ: the changelog is dated when each build
# is configured.
same_entries() {
    local list=(tar -tvzf)
    [[ $1 != *.deb ]] || list=(dpkg-deb -c)
    diff <("${list[@]}" "$1" | awk '{ print $1, $6 }') <("${list[@]}" "$2" | awk '{ print $1, $6 }')
}

# With SOURCE_DATE_EPOCH set, two builds of the tree from different paths
# give byte-identical packages.
reproducible() {
    local one=$PWD/build-ci/repro/one two=$PWD/build-ci/repro/a-longer/second/tree tree
    export SOURCE_DATE_EPOCH=1767225600 # 2026-01-01; the step is a subshell
    for tree in "$one" "$two"; do
        copy_checkout "$tree"
        (cd "$tree" && packed build-ci/packages >/dev/null)
    done
    same_file "$one"/build-ci/packages/krelvane_*.deb "$two"/build-ci/packages/krelvane_*.deb
    same_file "$one"/build-ci/packages/krelvane-*.tar.gz "$two"/build-ci/packages/krelvane-*.tar.gz
    echo "identical, from two paths: the .deb and the tarball"
}

# same_file A B: A and B are byte-identical.
same_file() {
    cmp "$1" "$2" || { diffoscope "$1" "$2" || true; return 1; }
}

# The .deb installed with dpkg, in a private mount namespace whose overlays
# take every write (.ci/deb-runs-check): it works for root and an ordinary
# user, with no /proc too, and dpkg -r leaves nothing of it.
deb_runs() {
    local deb
    read -r deb < <(packed build-ci/packages)
    unshare -m bash .ci/deb-runs-check "$scratch/deb-runs" "$deb" "$(user_copy)"
}

# The binary tarball, unpacked anywhere, works for an ordinary user.
tarball_runs() {
    local tgz root=$scratch/tgz
    { read -r _ && read -r tgz; } < <(packed build-ci/packages)
    mkdir -p "$root"
    tar -xzf "$tgz" -C "$root"
    as_user "$(user_copy)/.ci/smoke" "$(echo "$root"/krelvane-*/bin/krelvane)"
}

# The source tarball holds exactly the files of HEAD, and the README's two
# commands work in it, unpacked in an empty directory.
source_tarball() {
    local tarball root=$scratch/source test run
    cmake --workflow --preset packages >/dev/null
    cmake --build build-ci/packages --target dist >/dev/null
    tarball=$(echo build-ci/packages/krelvane-*[0-9].tar.gz)
    diff <(tar -tzf "$tarball" | grep -v '/$' | sed 's|^[^/]*/||' | sort) <(git ls-tree -r --name-only HEAD | sort)
    mkdir -p "$root"
    tar -xzf "$tarball" -C "$root"
    test=$(readme_command Test)
    run=$(readme_command Run)
    (cd "$root"/krelvane-* && eval "$test" && eval "$run")
}

# krelvane on FreeBSD 14 (amd64): cross-built against the sysroot in
# $KRELVANE_SHARED/freebsd, installed into a payload, and run with every
# test program in a FreeBSD guest under qemu (.ci/freebsd-guest.sh); then
# its RUNPATH against a data library installed in the sysroot. The sysroot
# is unpacked outside the checkout, as CMake writes no RUNPATH for a
# library inside the source or build tree.
freebsd_toolchain=$PWD/cmake/toolchains/freebsd-amd64.cmake
freebsd() {
    local source=$PWD build=$PWD/build-ci/freebsd payload=$scratch/freebsd-payload sysroot=$scratch/freebsd tests
    mkdir -p "$sysroot"
    zstd -dc "$KRELVANE_SHARED/freebsd/freebsd-sysroot.tar.zst" | tar -xf - -C "$sysroot"
    sysroot=$sysroot/sysroot
    build_tree . "$build" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$sysroot"
    mkdir -p "$payload"
    cmake --install "$build" --prefix "$payload/installed" >/dev/null
    tests=$(cd "$build" && find tests quorvex/tests -maxdepth 1 -type f -name '*_tests' | sort | tr '\n' ' ')
    # The test programs name the build tree's files by their absolute paths.
    (cd / && tar -cf - "${build#/}/bin" "${build#/}/tests" "${build#/}/quorvex/tests" "${source#/}/examples/sample.qvf") \
        >"$payload/tree.tar"
    printf 'BUILD=%s\nTESTS="%s"\n' "$build" "$tests" >"$payload/env.sh"
    cp .ci/freebsd-guest.sh "$payload/run.sh"
    cp -r "$(user_copy)/." "$payload/"
    FBSD_VM_TIMEOUT=900 "$KRELVANE_SHARED/freebsd/run-in-freebsd" "$payload"

    # A library in the sysroot is where FreeBSD's loader sees it without the
    # sysroot's path: in /usr/lib, searched by default, none; in /usr/local/lib, that.
    freebsd_sysroot_library "$sysroot" /usr ""
    freebsd_sysroot_library "$sysroot" /usr/local /usr/local/lib
}

# freebsd_sysroot_library SYSROOT PREFIX RUNPATH: the stand-in cross-built
# and installed in SYSROOT/PREFIX, then krelvane against it, whose RUNPATH
# must be RUNPATH; the stand-in is removed again.
freebsd_sysroot_library() {
    local dir=$PWD/build-ci/freebsd-in-sysroot${2//\//-}
    install_stand_in "$dir/quorvex" "$1$2" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$1"
    build_tree . "$dir/krelvane" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$1" -DBUILD_TESTING=OFF
    xargs rm -f <"$dir/quorvex/install_manifest.txt"
    expect_library "$dir/krelvane" package "$1$2/lib/libquorvex.so.1.0.0"
    expect_runpath "$dir/krelvane/bin/krelvane" "$3"
}

# Every source of src/, quorvex/ and tests/ compiled for DragonFly, NetBSD,
# FreeBSD and macOS against their headers ($KRELVANE_SHARED/cross), with the
# flags of the project's own build: cross-check reads them from the compile
# databases of the stand-in built alone (a shared library, as cross-check
# links it) and then of the whole project (the preset warnings-clang,
# warnings as errors), the first that lists a source winning. CI's copy of
# the trees leaves out their GoogleTest sources (common/gtest-src): with
# them, cross-check links FreeBSD test programs from test files by names
# that this tree no longer has. So the test programs are compiled for
# every system, but linked for none.
cross_compile() {
    local dir=build-ci/cross-compile trees=build-ci/cross-trees llvm
    llvm=$(cross_llvm)
    echo "LLVM $llvm"
    cmake --preset warnings-clang -B "$dir/whole" -DCMAKE_CXX_COMPILER="clang++-$llvm" >/dev/null
    cmake -S quorvex -B "$dir/quorvex" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER="clang++-$llvm" \
        -DCMAKE_CXX_FLAGS="$(cache_value "$dir/whole" CMAKE_CXX_FLAGS)" >/dev/null
    .ci/cross-trees "$KRELVANE_SHARED/cross" "$trees"
    rm -rf "$trees/common/gtest-src"
    CROSS_CHECK_LLVM=$llvm CROSS_CHECK_TREES=$PWD/$trees \
        CROSS_CHECK_DB=$PWD/$dir/quorvex/compile_commands.json:$PWD/$dir/whole/compile_commands.json \
        "$KRELVANE_SHARED/cross/cross-check" -p . -o "$scratch/cross"
}

# The LLVM release cross-check takes: 14 where it is installed, else the
# newest installed (19 on Debian 13).
cross_llvm() {
    if command -v clang++-14 >/dev/null; then echo 14; return; fi
    compgen -c clang++- | sed -n 's/^clang++-\([0-9][0-9]*\)$/\1/p' | sort -n | tail -n 1
}

# The run's own machinery: a step's first failing command ends it, and the
# step fails, however late in the step it came.
ci_self_check() {
    local out status
    # shellcheck disable=SC2317 # run through in_step
    fails_midway() { false; echo "went on after a failing command"; }
    set +e
    out=$(in_step fails_midway)
    status=$?
    set -e
    if [ "$status" -eq 0 ] || [ -n "$out" ]; then
        echo "a failing command did not end its step: status $status, $out"
        return 1
    fi
    echo "a failing command ends its step"
}
