# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# krelvane on FreeBSD 14 (amd64): cross-built in TREE against the sysroot of
# the shared directory (KRELVANE_SHARED in the environment, else ../shared
# beside the source), unpacked outside the trees (OUTSIDE); installed into a
# payload and run, with every test program of the build, in the FreeBSD
# guest under qemu (.ci/freebsd-guest.sh says what it checks there).
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_shared(shared freebsd/freebsd-sysroot.tar.zst freebsd/run-in-freebsd)
need_program(ZSTD zstd "unpacking the FreeBSD sysroot")
need_program(QEMU qemu-system-x86_64 "the FreeBSD guest (Debian package: qemu-system-x86)")

file(REMOVE_RECURSE "${TREE}")
run(outside mktemp -d "${OUTSIDE}/krelvane-freebsd-guest.XXXXXX")
string(STRIP "${outside}" outside)
execute_process(COMMAND "${ZSTD}" -dc "${shared}/freebsd/freebsd-sysroot.tar.zst" COMMAND tar -xf - -C "${outside}"
    RESULTS_VARIABLE statuses)
if(NOT statuses STREQUAL "0;0")
    file(REMOVE_RECURSE "${outside}")
    message(FATAL_ERROR "The FreeBSD sysroot could not be unpacked: ${statuses}")
endif()
set(build "${TREE}/build")
set(payload "${outside}/payload")
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${build}" -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
    "--toolchain=${SOURCE_DIR}/cmake/toolchains/freebsd-amd64.cmake" "-DCMAKE_SYSROOT=${outside}/sysroot"
    -DCMAKE_BUILD_TYPE=Release)
run(out "${CMAKE_COMMAND}" --build "${build}" --config Release --parallel 2)
run(out "${CMAKE_COMMAND}" --install "${build}" --config Release --prefix "${payload}/installed")
file(GLOB tests RELATIVE "${build}" "${build}/tests/*_tests" "${build}/quorvex/tests/*_tests")
list(SORT tests)
list(JOIN tests " " tests)
# The test programs name the build tree's files by their absolute paths.
string(REGEX REPLACE "^/" "" build_path "${build}")
string(REGEX REPLACE "^/" "" source_path "${SOURCE_DIR}")
execute_process(COMMAND tar -cf "${payload}/tree.tar" "${build_path}/bin" "${build_path}/tests"
        "${build_path}/quorvex/tests" "${source_path}/examples/sample.qvf"
    WORKING_DIRECTORY / RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The build tree could not be packed for the guest")
endif()
file(WRITE "${payload}/env.sh" "BUILD=${build}\nTESTS=\"${tests}\"\n")
file(COPY_FILE "${SOURCE_DIR}/.ci/freebsd-guest.sh" "${payload}/run.sh")
file(COPY "${SOURCE_DIR}/.ci/smoke" DESTINATION "${payload}/.ci")
file(COPY "${SOURCE_DIR}/examples/sample.qvf" DESTINATION "${payload}/examples")
file(COPY "${SOURCE_DIR}/tests/messages.txt" DESTINATION "${payload}/tests")
set(ENV{FBSD_VM_TIMEOUT} 900)
execute_process(COMMAND "${shared}/freebsd/run-in-freebsd" "${payload}" RESULT_VARIABLE status)
file(REMOVE_RECURSE "${outside}")
if(NOT status EQUAL 0)
    message(FATAL_ERROR "In the FreeBSD guest (status ${status}): see the console above")
endif()
file(REMOVE_RECURSE "${TREE}")
