# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Built as where no flag opens a directory for search alone: krelvane
# (KRELVANE), run by an ordinary user (nobody, when run as root) on a data
# file in a directory that grants that user search and write but not read,
# refuses it with exactly the failure line and leaves it as it was. The
# program and the directory go in a fresh directory outside the trees
# (OUTSIDE), which every user can reach.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
run(home mktemp -d "${OUTSIDE}/krelvane-no-search-open.XXXXXX")
string(STRIP "${home}" home)
run(out chmod 0755 "${home}")
file(COPY "${KRELVANE}" DESTINATION "${home}")
file(MAKE_DIRECTORY "${home}/d")
file(COPY_FILE "${SOURCE_DIR}/examples/sample.qvf" "${home}/d/data")
as_ordinary_user(user)
if(user)
    run(out chown -R ${user} "${home}/d")
endif()
run(out chmod 0300 "${home}/d")
execute_process(COMMAND ${as_user} "${home}/krelvane" d/data WORKING_DIRECTORY "${home}"
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
run(unused chmod 0700 "${home}/d")
failure_line(expected "d/data")
file(READ "${home}/d/data" left)
file(READ "${SOURCE_DIR}/examples/sample.qvf" sample)
file(REMOVE_RECURSE "${home}")
if(NOT status STREQUAL "1" OR NOT out STREQUAL "" OR NOT err STREQUAL "${expected}\n" OR NOT left STREQUAL sample)
    message(FATAL_ERROR "krelvane d/data, d searchable but not readable, run by ${as_user} ${user}: "
                        "status ${status}, standard output '${out}', standard error '${err}', "
                        "expected '${expected}'; the file left as it was: ${left STREQUAL sample}")
endif()
