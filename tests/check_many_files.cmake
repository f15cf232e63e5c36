# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Runs the lines of the built manual page's EXAMPLES (PAGE) that delete many
# files, as the page prints them, in sh with krelvane (KRELVANE) on PATH, on
# data files whose names hold a blank, quotes, a backslash and a leading
# dash, beside a text file. Each must delete every data file, leave the text
# file, report its failure on standard error, and exit as the page says: 123
# (GNU xargs) for a form through xargs, 0 for find -exec with \;. Each form
# with many names on one command line (find -exec with +, xargs without
# -n1), which the page says does not work, must delete nothing.
include(${CMAKE_CURRENT_LIST_DIR}/program_behaviour.cmake)
program_behaviour("${KRELVANE}" NAME)

include(${CMAKE_CURRENT_LIST_DIR}/build-checks/common.cmake)
find_program(GROFF groff NO_CACHE)
if(NOT GROFF)
    skip_check("groff is not installed, so the manual page's examples are not run (Debian package: groff-base)")
endif()
execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u ${PAGE} OUTPUT_VARIABLE text)
if(NOT text MATCHES "\nEXAMPLES\n(.*)")
    message(FATAL_ERROR "no EXAMPLES section in:\n${text}")
endif()
string(REGEX REPLACE "\n[A-Z].*" "" examples "\n${CMAKE_MATCH_1}")
# A ; of a line stands as <semicolon> while the lines are a CMake list.
string(REPLACE ";" "<semicolon>" examples "${examples}")
string(REGEX MATCHALL "\n +\\$ [^\n]*(find|xargs)[^\n]*" forms "${examples}")
list(TRANSFORM forms REPLACE "^\n +\\$ " "")
if(forms STREQUAL "")
    message(FATAL_ERROR "the manual page's EXAMPLES show no way to delete many files:\n${examples}")
endif()

set(scratch "${CMAKE_CURRENT_BINARY_DIR}/many-files-scratch")
set(data_names "with space.qvf" "it's.qvf" "say \"hi\".qvf" "back\\slash.qvf" "-dash.qvf" "plain.qvf")
set(text_name "text.qvf")

# Runs <form> in a directory of the data files, the text file and
# names.txt, which lists them all, one a line.
function(run_form form expected_status deleted)
    file(REMOVE_RECURSE "${scratch}")
    file(MAKE_DIRECTORY "${scratch}/bin" "${scratch}/files")
    file(CREATE_LINK "${KRELVANE}" "${scratch}/bin/krelvane" SYMBOLIC)
    # cp, as CMake's own commands would read the backslash as a slash.
    foreach(name IN LISTS data_names)
        execute_process(COMMAND cp "${CMAKE_CURRENT_LIST_DIR}/../examples/sample.qvf" "./${name}"
            WORKING_DIRECTORY "${scratch}/files" COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    file(WRITE "${scratch}/files/${text_name}" "just some text\n")
    set(listed "")
    foreach(name IN LISTS data_names text_name)
        string(APPEND listed "${name}\n")
    endforeach()
    file(WRITE "${scratch}/files/names.txt" "${listed}")

    string(REPLACE "<semicolon>" ";" form "${form}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E env "PATH=${scratch}/bin:$ENV{PATH}" sh -c "${form}"
        WORKING_DIRECTORY "${scratch}/files"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(left "")
    foreach(name IN LISTS data_names text_name)
        if(EXISTS "${scratch}/files/${name}")
            list(APPEND left "${name}")
        endif()
    endforeach()
    if(deleted)
        set(expected_left "${text_name}")
        # The one failure, for the text file, named as the form gave it.
        string(REPLACE "NAME" "(\\./)?text\\.qvf" expected_err "^${failure}\n$")
    else()
        set(expected_left ${data_names} ${text_name})
        string(REPLACE "." "\\." expected_err "^${usage}\n$")
        string(REPLACE "[" "\\[" expected_err "${expected_err}")
        string(REPLACE "]" "\\]" expected_err "${expected_err}")
    endif()
    if(NOT status MATCHES "^${expected_status}$" OR NOT out STREQUAL ""
       OR NOT err MATCHES "${expected_err}" OR NOT left STREQUAL expected_left)
        message(FATAL_ERROR "'${form}', run with krelvane on PATH, should have exited "
                            "${expected_status}, printed nothing on standard output and "
                            "'${expected_err}' on standard error, and left '${expected_left}'; "
                            "it exited ${status}, printed '${out}' and '${err}', and left '${left}'")
    endif()
endfunction()

foreach(form IN LISTS forms)
    if(form MATCHES "xargs .*-n1 ")
        run_form("${form}" 123 TRUE)
        string(REPLACE " -n1 " " " many "${form}")
        run_form("${many}" "[1-9][0-9]*" FALSE)
    elseif(form MATCHES "-exec krelvane {} \\\\<semicolon>$")
        run_form("${form}" 0 TRUE)
        string(REGEX REPLACE "\\\\<semicolon>$" "+" many "${form}")
        run_form("${many}" "[1-9][0-9]*" FALSE)
    else()
        message(FATAL_ERROR "the manual page's EXAMPLES show a way to delete many files that "
                            "this test does not know how to check: ${form}")
    endif()
endforeach()
file(REMOVE_RECURSE "${scratch}")
