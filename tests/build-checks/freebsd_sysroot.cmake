# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Cross-built for FreeBSD 14 against the sysroot of the shared directory
# (KRELVANE_SHARED in the environment, else ../shared beside the source),
# unpacked in a fresh directory outside the trees (OUTSIDE; PACKAGING.md,
# "Loader paths", says why), and built in TREE: the stand-in installed in
# the sysroot under PREFIX, then
# krelvane built against it, which finds it by its package and whose
# RUNPATH is where FreeBSD's loader sees it without the sysroot's path: for
# /usr (its /usr/lib, searched by default) none, for /usr/local its lib.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_shared(shared freebsd/freebsd-sysroot.tar.zst)
set(tarball "${shared}/freebsd/freebsd-sysroot.tar.zst")
need_program(ZSTD zstd "unpacking the FreeBSD sysroot")
need_program(READELF readelf "the FreeBSD program's RUNPATH")
file(REMOVE_RECURSE "${TREE}")
run(outside mktemp -d "${OUTSIDE}/krelvane-freebsd-sysroot.XXXXXX")
string(STRIP "${outside}" outside)
execute_process(COMMAND "${ZSTD}" -dc "${tarball}" COMMAND tar -xf - -C "${outside}" RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "The FreeBSD sysroot could not be unpacked: ${statuses}")
endif()
set(sysroot "${outside}/sysroot")
set(cross "--toolchain=${SOURCE_DIR}/cmake/toolchains/freebsd-amd64.cmake" "-DCMAKE_SYSROOT=${sysroot}"
    -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF)
if(PREFIX STREQUAL "/usr")
    set(runpath "")
else()
    set(runpath "${PREFIX}/lib")
endif()
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/quorvex" -B "${TREE}/quorvex" ${cross} "-DCMAKE_INSTALL_PREFIX=${sysroot}${PREFIX}")
run(out "${CMAKE_COMMAND}" --build "${TREE}/quorvex" --config Release --parallel 2)
run(out "${CMAKE_COMMAND}" --install "${TREE}/quorvex" --config Release)
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${TREE}/krelvane" ${cross})
cache_value(found_by "${TREE}/krelvane" KRELVANE_QUORVEX_FOUND_BY)
cache_value(found "${TREE}/krelvane" KRELVANE_QUORVEX_LIBRARY)
if(NOT found_by STREQUAL "package" OR NOT found STREQUAL "${sysroot}${PREFIX}/lib/libquorvex.so.1.0.0")
    message(FATAL_ERROR "krelvane chose the data library ${found}, found by ${found_by}; "
                        "expected ${sysroot}${PREFIX}/lib/libquorvex.so.1.0.0, found by package")
endif()
run(out "${CMAKE_COMMAND}" --build "${TREE}/krelvane" --config Release --parallel 2 --target krelvane)
tree_program(program "${TREE}/krelvane")
expect_runpath("${program}" "${runpath}")
message(STATUS "the stand-in in the sysroot's ${PREFIX}: RUNPATH '${runpath}'")
file(REMOVE_RECURSE "${TREE}" "${outside}")
