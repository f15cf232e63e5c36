# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Every source of src/, quorvex/ and tests/ compiled for DragonFly, NetBSD,
# FreeBSD and macOS against their headers (the shared directory's cross/:
# KRELVANE_SHARED in the environment, else ../shared beside the source),
# with the flags of the project's own build: cross-check reads them from the
# compile databases of the stand-in built alone (a shared library, as
# cross-check links it) and then of the whole project (the preset
# warnings-clang, warnings as errors), the first that lists a source
# winning. The copy of the trees in TREE leaves out their GoogleTest
# sources (common/gtest-src): with them, cross-check links FreeBSD test
# programs from test files by names that this tree no longer has. So the
# test programs are compiled for every system, but linked for none.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_shared(shared cross/cross-check)
# The LLVM release cross-check takes: 14 where it is installed, else the
# newest installed (19 on Debian 13).
find_program(CLANG clang++-14 NO_CACHE)
set(llvm 14)
if(NOT CLANG)
    set(llvm "")
    foreach(version RANGE 15 30)
        find_program(CLANG_${version} clang++-${version} NO_CACHE)
        if(CLANG_${version})
            set(llvm ${version})
        endif()
    endforeach()
endif()
if(llvm STREQUAL "")
    skip_check("no clang++-14 or later is installed (Debian: clang lld llvm)")
endif()
message(STATUS "LLVM ${llvm}")
file(REMOVE_RECURSE "${TREE}")
# Without the tests' precompiled header, which would be made for this host.
execute_process(COMMAND "${CMAKE_COMMAND}" --preset warnings-clang -B "${TREE}/whole" "-DCMAKE_CXX_COMPILER=clang++-${llvm}"
        -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON
    WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "The preset warnings-clang did not configure with clang++-${llvm}")
endif()
cache_value(flags "${TREE}/whole" CMAKE_CXX_FLAGS)
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/quorvex" -B "${TREE}/quorvex" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    "-DCMAKE_CXX_COMPILER=clang++-${llvm}" "-DCMAKE_CXX_FLAGS=${flags}")
run(out sh "${SOURCE_DIR}/.ci/cross-trees" "${shared}/cross" "${TREE}/trees")
file(REMOVE_RECURSE "${TREE}/trees/common/gtest-src")
set(ENV{CROSS_CHECK_LLVM} ${llvm})
set(ENV{CROSS_CHECK_TREES} "${TREE}/trees")
set(ENV{CROSS_CHECK_DB} "${TREE}/quorvex/compile_commands.json:${TREE}/whole/compile_commands.json")
execute_process(COMMAND "${shared}/cross/cross-check" -p "${SOURCE_DIR}" -o "${TREE}/out" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cross-check failed (status ${status}): see above")
endif()
file(REMOVE_RECURSE "${TREE}")
