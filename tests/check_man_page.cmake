# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks that the manual page PAGE renders with groff without a warning, that
# its synopsis reads as the usage line, and that the entries of its
# DIAGNOSTICS section are the lines that the built krelvane (KRELVANE)
# writes, with filename for the name. groff is looked for when the test runs;
# without it the test fails and says what to install.
include(${CMAKE_CURRENT_LIST_DIR}/program_messages.cmake)
program_messages("${KRELVANE}" filename usage failure)

find_program(GROFF groff NO_CACHE)
if(NOT GROFF)
    message(FATAL_ERROR "groff is not installed, so the manual page cannot be checked "
                        "(Debian package: groff-base)")
endif()
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
    RESULT_VARIABLE status ERROR_VARIABLE warnings)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "groff reports on ${PAGE} (status ${status}):\n${warnings}")
endif()

execute_process(COMMAND ${GROFF} -man -Tascii -P-c -P-b -P-u ${PAGE}
    OUTPUT_VARIABLE text RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff cannot render ${PAGE}")
endif()
if(NOT text MATCHES "\nSYNOPSIS\n +([^\n]*)\n")
    message(FATAL_ERROR "no SYNOPSIS section in:\n${text}")
endif()
set(synopsis "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^usage: " "" usage_synopsis "${usage}")
expect_same_text("The manual page's synopsis" "${synopsis}" "${usage_synopsis}")

# Each entry of the list is a tag at the section's indentation with its
# description indented further on the next line.
if(NOT text MATCHES "\nDIAGNOSTICS\n(.*)")
    message(FATAL_ERROR "no DIAGNOSTICS section in:\n${text}")
endif()
string(REGEX REPLACE "\n[A-Z].*" "" section "${CMAKE_MATCH_1}")  # up to the next heading
string(REGEX MATCHALL "\n       [^ \n][^\n]*\n        " entries "${section}")
list(TRANSFORM entries STRIP)
list(JOIN entries "\n" entries)
expect_same_text("The manual page's DIAGNOSTICS" "${entries}" "${usage}\n${failure}")
