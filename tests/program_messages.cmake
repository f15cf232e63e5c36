# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What the built krelvane itself writes, for the checks of the documents.
#
# program_messages(<program> <placeholder> <usage_var> <failure_var>) runs
# <program> with no operands and with a name under which nothing exists, and
# sets <usage_var> to the line of the first run and <failure_var> to that of
# the second, each without its newline, with <placeholder> in place of the
# name, as a document shows it.
function(program_messages program placeholder usage_var failure_var)
    # Nothing creates this directory, so no library can delete the name.
    set(name "krelvane-no-such-directory/missing.qvf")
    foreach(run IN ITEMS usage failure)
        if(run STREQUAL "usage")
            set(operands "")
        else()
            set(operands "${name}")
        endif()
        execute_process(COMMAND ${program} ${operands}
            RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
        if(NOT status STREQUAL "1" OR NOT out STREQUAL "" OR NOT err MATCHES "^[^\n]*\n$")
            message(FATAL_ERROR "'${program} ${operands}' did not end with status 1 and "
                                "one line on standard error only: status ${status}, "
                                "standard output '${out}', standard error '${err}'")
        endif()
        string(REGEX REPLACE "\n$" "" line "${err}")
        string(REPLACE "${name}" "${placeholder}" line "${line}")
        set(${run}_line "${line}")
    endforeach()
    set(${usage_var} "${usage_line}" PARENT_SCOPE)
    set(${failure_var} "${failure_line}" PARENT_SCOPE)
endfunction()

# Fails, showing both, each line indented, unless the document's text
# equals the program's.
function(expect_same_text what documented written)
    if(NOT documented STREQUAL written)
        string(REPLACE "\n" "\n    " documented "    ${documented}")
        string(REPLACE "\n" "\n    " written "    ${written}")
        message(FATAL_ERROR "${what} is not what krelvane writes. The document shows:\n"
                            "${documented}\nkrelvane writes:\n${written}\n")
    endif()
endfunction()
