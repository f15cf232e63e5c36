# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks that the manual page PAGE renders with groff without a warning, and
# that its synopsis, the statuses its EXIT STATUS section lists and the
# messages its DIAGNOSTICS section lists are the built krelvane's (KRELVANE)
# usage line, exit statuses and messages, with filename for the name. groff
# is looked for when the test runs; without it the test is skipped, saying
# what to install.
include(${CMAKE_CURRENT_LIST_DIR}/build-checks/common.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/program_behaviour.cmake)
find_program(GROFF groff NO_CACHE)
if(NOT GROFF)
    skip_check("groff is not installed, so the manual page is not checked (Debian package: groff-base)")
endif()
program_behaviour("${KRELVANE}" filename)
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE} RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff reports on ${PAGE} (status ${status}):\n${warnings}")
endif()
execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u ${PAGE} OUTPUT_VARIABLE text)

# Sets <var> to the rendered section under <heading>, up to the next heading.
function(section heading var)
    if(NOT text MATCHES "\n${heading}\n(.*)")
        message(FATAL_ERROR "no ${heading} section in:\n${text}")
    endif()
    string(REGEX REPLACE "\n[A-Z].*" "" body "\n${CMAKE_MATCH_1}")
    set(${var} "${body}" PARENT_SCOPE)
endfunction()

# The section's text begins at an indentation of 7, the description of a
# list's entry at 14.
section(SYNOPSIS synopsis)
string(STRIP "${synopsis}" synopsis)
string(REGEX REPLACE "^usage: " "" usage_synopsis "${usage}")
expect_same("The manual page's synopsis" "${synopsis}" "${usage_synopsis}")

section("EXIT STATUS" exit_status)
string(REGEX MATCHALL "\n       [0-9]+" listed "${exit_status}")
list(TRANSFORM listed STRIP)
expect_same("The manual page's EXIT STATUS" "${listed}" "${statuses}")

section(DIAGNOSTICS diagnostics)
string(REGEX MATCHALL "\n       [^ \n][^\n]*\n        " listed "${diagnostics}")
list(TRANSFORM listed STRIP)
list(JOIN listed "\n" listed)
expect_same("The manual page's DIAGNOSTICS" "${listed}" "${usage}\n${failure}")
