# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# shellcheck shell=bash
# shellcheck disable=SC2154 # $scratch comes from .ci/run
# krelvane on FreeBSD 14 (amd64): cross-built against the sysroot in
# $KRELVANE_SHARED/freebsd, installed into a payload, and run with every
# test program in a FreeBSD guest under qemu (.ci/freebsd-guest.sh); then
# its RUNPATH against a data library installed in the sysroot. Sourced by
# .ci/run, after .ci/lib.sh.

freebsd_dir="build-ci/freebsd"
freebsd_toolchain=$PWD/cmake/toolchains/freebsd-amd64.cmake

# The sysroot, unpacked once.
freebsd_sysroot() {
    if [ ! -d "$freebsd_dir/sysroot" ]; then
        mkdir -p "$freebsd_dir"
        zstd -dc "$KRELVANE_SHARED/freebsd/freebsd-sysroot.tar.zst" | tar -xf - -C "$freebsd_dir"
    fi
    echo "$PWD/$freebsd_dir/sysroot"
}

freebsd() {
    local source=$PWD build=$PWD/$freebsd_dir/build payload=$scratch/freebsd-payload sysroot tests
    sysroot=$(freebsd_sysroot)
    built "$build" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$sysroot"
    mkdir -p "$payload"
    cmake --install "$build" --prefix "$payload/installed" >/dev/null
    tests=$(cd "$build" && find tests quorvex/tests -maxdepth 1 -type f -name '*_tests' | sort | tr '\n' ' ')
    # The test programs name the build tree's files by their absolute paths.
    (cd / && tar -cf - "${build#/}/bin" "${build#/}/tests" "${build#/}/quorvex/tests" "${source#/}/examples/sample.qvf") \
        >"$payload/tree.tar"
    printf 'BUILD=%s\nTESTS="%s"\n' "$build" "$tests" >"$payload/env.sh"
    cp .ci/freebsd-guest.sh "$payload/run.sh"
    mkdir -p "$payload/.ci" "$payload/examples" "$payload/tests"
    cp .ci/deletes-sample .ci/refuses-text .ci/failure-line "$payload/.ci/"
    cp examples/sample.qvf "$payload/examples/"
    cp tests/messages.txt "$payload/tests/"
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
    local dir=$PWD/$freebsd_dir/in-sysroot${2//\//-}
    install_stand_in "$dir/quorvex" "$1$2" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$1"
    built "$dir/krelvane" --toolchain "$freebsd_toolchain" -DCMAKE_SYSROOT="$1" -DKRELVANE_SYSTEM_QUORVEX=ON \
        -DBUILD_TESTING=OFF
    xargs rm -f <"$dir/quorvex/install_manifest.txt"
    expect_library "$dir/krelvane" package "$1$2/lib/libquorvex.so.1.0.0"
    expect_runpath "$dir/krelvane/bin/krelvane" "$3"
}
