# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Runs the built krelvane (KRELVANE) as the manual page's EXAMPLES do to
# delete many files, each form in sh on three copies of the sample data
# file. find -exec with \; and xargs -n1 run krelvane once a name: all three
# go and nothing is printed. find -exec with + and xargs alone put the three
# names on one command line: the usage line, once, and none goes.
include(${CMAKE_CURRENT_LIST_DIR}/program_behaviour.cmake)
program_behaviour("${KRELVANE}" NAME)

set(scratch "${CMAKE_CURRENT_BINARY_DIR}/many-files-scratch")
set(names a.qvf b.qvf c.qvf)

# Runs the sh command line <form>, in which $0 is krelvane, in a directory
# that holds the three data files and names.txt, which lists them.
function(expect_form form outcome)
    file(REMOVE_RECURSE "${scratch}")
    foreach(name IN LISTS names)
        configure_file("${CMAKE_CURRENT_LIST_DIR}/../examples/sample.qvf" "${scratch}/${name}" COPYONLY)
    endforeach()
    list(JOIN names "\n" listed)
    file(WRITE "${scratch}/names.txt" "${listed}\n")
    execute_process(COMMAND sh -c "${form}" "${KRELVANE}" WORKING_DIRECTORY "${scratch}"
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    file(GLOB left RELATIVE "${scratch}" "${scratch}/*.qvf")
    if(outcome STREQUAL "deleted")
        set(expected_status "^0$")
        set(expected_err "")
        set(expected_left "")
    else()
        set(expected_status "^[1-9][0-9]*$")
        set(expected_err "${usage}\n")
        set(expected_left "${names}")
    endif()
    if(NOT status MATCHES "${expected_status}" OR NOT out STREQUAL ""
       OR NOT err STREQUAL expected_err OR NOT left STREQUAL expected_left)
        message(FATAL_ERROR "'${form}', $0 being krelvane, should have ${outcome} "
                            "${names}, but gave status ${status}, standard output "
                            "'${out}' and standard error '${err}', and left '${left}'")
    endif()
endfunction()

expect_form([[find . -name '*.qvf' -exec "$0" {} \;]] deleted)
expect_form([[xargs -n1 "$0" < names.txt]] deleted)
expect_form([[find . -name '*.qvf' -exec "$0" {} +]] refused)
expect_form([[xargs "$0" < names.txt]] refused)
file(REMOVE_RECURSE "${scratch}")
