# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# A 32-bit build of krelvane (-m32, in TREE) deletes a sparse data file over
# 4 GiB, which it can only open and examine with 64-bit file offsets.
# Skipped where this compiler cannot link a 32-bit program.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(READELF readelf "the 32-bit program's class")
need_program(TRUNCATE truncate "a data file over 4 GiB (made sparse with truncate)")

file(REMOVE_RECURSE "${TREE}")
file(WRITE "${TREE}/probe.cpp" "int main() { return 0; }\n")
execute_process(COMMAND "${CXX_COMPILER}" -m32 "${TREE}/probe.cpp" -o "${TREE}/probe"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0)
    skip_check("${CXX_COMPILER} -m32 cannot link a program here (Debian: g++-multilib)")
endif()

configure_tree("${SOURCE_DIR}" "${TREE}/build" -DBUILD_TESTING=OFF -DKRELVANE_SYSTEM_QUORVEX=OFF
    -DCMAKE_CXX_FLAGS=-m32 -DCMAKE_EXE_LINKER_FLAGS=-m32)
build_tree("${TREE}/build" krelvane)
tree_program(program "${TREE}/build")
run(header ${READELF} -h "${program}")
if(NOT header MATCHES "Class: +ELF32")
    message(FATAL_ERROR "${program} is not a 32-bit program:\n${header}")
endif()

expect_deletes("${program}" "${TREE}/big" SIZE 5G)
message(STATUS "the 32-bit krelvane deleted a 5 GiB data file")
file(REMOVE_RECURSE "${TREE}")
