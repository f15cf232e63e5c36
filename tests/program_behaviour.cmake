# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What the built krelvane does, for the checks that hold the documents to it.
#
# program_behaviour(<program> <placeholder>) runs <program> with no operand,
# with a name under which nothing exists, and on a copy of the sample data
# file, and sets in the caller's scope `usage` and `failure` to the lines the
# first two write, with <placeholder> for the name, and `statuses` to the
# exit statuses that the three give, each once, in ascending order.
function(program_behaviour program placeholder)
    get_filename_component(scratch "${CMAKE_SCRIPT_MODE_FILE}" NAME_WE)
    set(scratch "${CMAKE_CURRENT_BINARY_DIR}/${scratch}-scratch")
    file(REMOVE_RECURSE "${scratch}")
    file(COPY "${CMAKE_CURRENT_LIST_DIR}/../examples/sample.qvf" DESTINATION "${scratch}")
    set(statuses "")
    # Nothing creates the directory `missing`, so no library can delete the name.
    foreach(run IN ITEMS usage failure success)
        set(operand_usage "")
        set(operand_failure "${scratch}/missing/data.qvf")
        set(operand_success "${scratch}/sample.qvf")
        execute_process(COMMAND ${program} ${operand_${run}}
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(run STREQUAL "success")
            set(expected "^$" "write nothing and delete the file")
        else()
            set(expected "^[^\n]+\n$" "write one line on standard error only")
        endif()
        list(GET expected 0 lines)
        if(NOT out STREQUAL "" OR NOT err MATCHES "${lines}" OR NOT status MATCHES "^[0-9]+$"
           OR (run STREQUAL "success" AND EXISTS "${operand_success}"))
            list(GET expected 1 expected)
            message(FATAL_ERROR "'${program} ${operand_${run}}' did not ${expected}: status "
                                "${status}, standard output '${out}', standard error '${err}'")
        endif()
        string(REPLACE "${operand_${run}}" "${placeholder}" err "${err}")
        string(REGEX REPLACE "\n$" "" ${run} "${err}")
        list(APPEND statuses ${status})
    endforeach()
    file(REMOVE_RECURSE "${scratch}")
    list(REMOVE_DUPLICATES statuses)
    list(SORT statuses COMPARE NATURAL)
    set(usage "${usage}" PARENT_SCOPE)
    set(failure "${failure}" PARENT_SCOPE)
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
