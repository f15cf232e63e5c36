# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Under valgrind's memcheck the built krelvane (KRELVANE) reads nothing
# unwritten and leaves nothing allocated, on a delete, on the failures
# (a missing file, the same with -f, a file too short for the signature)
# and on a usage error, and each gives its own exit status. Skipped without
# valgrind, and in a build with sanitizers (SANITIZED), which valgrind
# cannot run.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(SANITIZED)
    skip_check("this build has sanitizers, which valgrind cannot run under")
endif()
need_program(VALGRIND valgrind "krelvane under memcheck")

set(scratch "${CMAKE_CURRENT_BINARY_DIR}/memcheck-scratch")
file(REMOVE_RECURSE "${scratch}")
file(MAKE_DIRECTORY "${scratch}")
# The sample's first bytes, one short of the stand-in's signature: a
# signature comparison without its length check would read a byte that was
# never written.
signature_size(size)
math(EXPR short "${size} - 1")
head_of_sample("${scratch}/short.qvf" ${short})
set(memcheck "${VALGRIND}" -q --error-exitcode=99 --leak-check=full --show-leak-kinds=all
    --errors-for-leak-kinds=all)

# expect_clean(<status> <operand>...): no report, and krelvane's own <status>.
function(expect_clean expected)
    execute_process(COMMAND ${memcheck} "${KRELVANE}" ${ARGN} RESULT_VARIABLE status ERROR_VARIABLE err)
    if(NOT status STREQUAL expected)
        list(JOIN ARGN " " operands)
        message(FATAL_ERROR "krelvane ${operands} under memcheck: status ${status}, expected ${expected} "
                            "(99 is a memcheck report):\n${err}")
    endif()
endfunction()
expect_deletes("${KRELVANE}" "${scratch}/delete" UNDER ${memcheck})
expect_clean(1 "${scratch}/missing")
expect_clean(1 -f "${scratch}/missing")
expect_clean(1)
expect_clean(1 "${scratch}/short.qvf")
file(REMOVE_RECURSE "${scratch}")
