# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSOURCE_DIR=<source> -DCASE=<case> -P source_files.cmake
#
# The tree's own files, as git lists them: CASE=format, every C++ source and
# header is formatted as .clang-format says; CASE=shellcheck, every shell
# script, run as a program or sourced (*.sh, or a first line that runs sh or
# bash), passes shellcheck, following what it sources; CASE=licence-lines,
# every tracked source, build and script file starts with its licence
# lines. Skipped where the source is not a git checkout of its own, as an
# unpacked source tarball is.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(GIT git "which files are the tree's")
file(REAL_PATH "${SOURCE_DIR}" source)
execute_process(COMMAND "${GIT}" -C "${source}" rev-parse --show-toplevel
    RESULT_VARIABLE status OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR NOT top STREQUAL source)
    skip_check("${source} is not a git checkout of its own, so which files are its own is not known")
endif()

# in_source(<command>...): the command, run in the source tree, succeeds.
function(in_source)
    execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${source}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${CASE}: the files above do not pass (status ${status})")
    endif()
endfunction()

run(files "${GIT}" -C "${source}" ls-files -co --exclude-standard)
string(REGEX REPLACE "\n$" "" files "${files}")
string(REPLACE "\n" ";" files "${files}")
if(CASE STREQUAL "format")
    need_program(CLANG_FORMAT clang-format "the sources' format")
    list(FILTER files INCLUDE REGEX "\\.(cpp|h)$")
    if(NOT files)
        message(FATAL_ERROR "No C++ source or header found among the tree's files")
    endif()
    in_source("${CLANG_FORMAT}" --dry-run --Werror ${files})
elseif(CASE STREQUAL "shellcheck")
    need_program(SHELLCHECK shellcheck "the shell scripts")
    set(scripts "")
    foreach(file IN LISTS files)
        file(STRINGS "${source}/${file}" first LIMIT_COUNT 1)
        if(file MATCHES "\\.sh$" OR first MATCHES "^#!.*[/ ](ba)?sh( |$)")
            list(APPEND scripts "${file}")
        endif()
    endforeach()
    if(NOT scripts)
        message(FATAL_ERROR "No shell script found among the tree's files")
    endif()
    message(STATUS "shellcheck: ${scripts}")
    in_source("${SHELLCHECK}" -x ${scripts})
elseif(CASE STREQUAL "licence-lines")
    run(files "${GIT}" -C "${source}" ls-files)
    string(REGEX REPLACE "\n$" "" files "${files}")
    string(REPLACE "\n" ";" files "${files}")
    list(FILTER files EXCLUDE REGEX "^(LICENSE|examples/.*|.*\\.md|.*\\.json)$")
    if(NOT files)
        message(FATAL_ERROR "No tracked file found to hold licence lines")
    endif()
    set(missing "")
    foreach(file IN LISTS files)
        file(STRINGS "${source}/${file}" head LIMIT_COUNT 4)
        list(JOIN head "\n" head)
        if(NOT head MATCHES "SPDX-License-Identifier: BSD-2-Clause" OR
           NOT head MATCHES "Copyright \\(c\\) [0-9]+ The krelvane authors")
            list(APPEND missing "${file}")
        endif()
    endforeach()
    if(missing)
        message(FATAL_ERROR "No SPDX or copyright line in: ${missing}")
    endif()
else()
    message(FATAL_ERROR "No case '${CASE}'")
endif()
