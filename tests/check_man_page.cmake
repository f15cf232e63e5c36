# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks that the manual page PAGE renders with groff without a warning and
# that its synopsis reads exactly as the program's usage line. groff is looked
# for when the test runs; without it the test fails and says what to install.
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
if(NOT CMAKE_MATCH_1 STREQUAL "krelvane [-f] <filename>")
    message(FATAL_ERROR "the synopsis reads '${CMAKE_MATCH_1}', not the usage line")
endif()
