# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch and the shared helpers come from .ci/run
# krelvane on FreeBSD 14 (amd64): cross-built against the sysroot in
# ../shared/freebsd, installed into a payload, and run with every test
# program in a FreeBSD guest under qemu (.ci/freebsd-guest.sh). Sourced by
# .ci/run, which provides $scratch and built.

freebsd_shared=../shared/freebsd
freebsd_dir="build-ci/freebsd"

# The sysroot, unpacked once.
freebsd_sysroot() {
    if [ ! -d "$freebsd_dir/sysroot" ]; then
        mkdir -p "$freebsd_dir"
        zstd -dc "$freebsd_shared/freebsd-sysroot.tar.zst" | tar -xf - -C "$freebsd_dir"
    fi
    echo "$PWD/$freebsd_dir/sysroot"
}

freebsd() {
    local source=$PWD build=$PWD/$freebsd_dir/build payload=$scratch/freebsd-payload sysroot tests
    sysroot=$(freebsd_sysroot)
    built "$build" --toolchain cmake/toolchains/freebsd-amd64.cmake -DCMAKE_SYSROOT="$sysroot"
    mkdir -p "$payload"
    cmake --install "$build" --prefix "$payload/installed" >/dev/null
    tests=$(cd "$build/tests" && find . -maxdepth 1 -type f -name '*_tests' | sed 's|^\./||' | sort | tr '\n' ' ')
    # The test programs name the build tree's files by their absolute paths.
    (cd / && tar -cf - "${build#/}/bin" "${build#/}/lib" "${build#/}/tests" "${source#/}/examples/sample.qvf") \
        >"$payload/tree.tar"
    printf 'BUILD=%s\nTESTS="%s"\n' "$build" "$tests" >"$payload/env.sh"
    cp .ci/freebsd-guest.sh "$payload/run.sh"
    mkdir -p "$payload/ci" "$payload/examples"
    cp .ci/deletes-sample .ci/refuses-text "$payload/ci/"
    cp examples/sample.qvf "$payload/examples/"
    FBSD_VM_TIMEOUT=900 "$freebsd_shared/run-in-freebsd" "$payload"
}
