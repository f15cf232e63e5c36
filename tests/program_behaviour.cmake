# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What the built krelvane does, for the checks that hold the documents to it.
#
# program_behaviour(<program> <placeholder>) runs <program> with no operand,
# with a name under which nothing exists, and on a copy of the sample data
# file, and sets in the caller's scope `usage` and `failure` to what the
# first two write on standard error, without the newline and with
# <placeholder> for the name, and `statuses` to the exit statuses that the
# three give, each once, in ascending order.
function(program_behaviour program placeholder)
    get_filename_component(scratch "${CMAKE_SCRIPT_MODE_FILE}" NAME_WE)
    set(scratch "${CMAKE_CURRENT_BINARY_DIR}/${scratch}-scratch")
    file(REMOVE_RECURSE "${scratch}")
    file(COPY "${CMAKE_CURRENT_LIST_DIR}/../examples/sample.qvf" DESTINATION "${scratch}")
    set(usage_operands "")
    set(failure_operands "${scratch}/missing/data.qvf")  # nothing makes `missing`
    set(success_operands "${scratch}/sample.qvf")
    set(statuses "")
    foreach(run IN ITEMS usage failure success)
        execute_process(COMMAND ${program} ${${run}_operands}
            RESULT_VARIABLE status ERROR_VARIABLE err)
        list(APPEND statuses "${status}")
        string(REPLACE "${failure_operands}" "${placeholder}" err "${err}")
        string(REGEX REPLACE "\n$" "" err "${err}")
        set(${run} "${err}" PARENT_SCOPE)
    endforeach()
    file(REMOVE_RECURSE "${scratch}")
    list(REMOVE_DUPLICATES statuses)
    list(SORT statuses COMPARE NATURAL)
    set(statuses "${statuses}" PARENT_SCOPE)
endfunction()

# Fails, showing both, unless what the document shows is what krelvane does.
function(expect_same what documented done)
    if(NOT documented STREQUAL done)
        string(REPLACE "\n" "\n    " documented "    ${documented}")
        string(REPLACE "\n" "\n    " done "    ${done}")
        message(FATAL_ERROR "${what} is not what krelvane does. The document shows:\n"
                            "${documented}\nkrelvane does:\n${done}\n")
    endif()
endfunction()
