# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks the README's Usage section (README) against the built krelvane
# (KRELVANE): its first indented block is the usage line's synopsis, its
# indented block that begins with the usage line lists the messages, with
# NAME for the name, and its sentence on the exit status names the statuses
# that krelvane gives, and no other number.
include(${CMAKE_CURRENT_LIST_DIR}/program_behaviour.cmake)
program_behaviour("${KRELVANE}" NAME)

file(READ "${README}" text)
if(NOT text MATCHES "\n## Usage\n(.*)")
    message(FATAL_ERROR "no Usage section in ${README}")
endif()
string(REGEX REPLACE "\n## .*" "" section "${CMAKE_MATCH_1}")  # up to the next heading

# The indented blocks, each without its indentation.
string(REGEX MATCHALL "\n\n(    [^\n]*\n)+" blocks "\n${section}\n")
list(TRANSFORM blocks REPLACE "\n    " "\n")
list(TRANSFORM blocks STRIP)
list(GET blocks 0 synopsis)
list(FILTER blocks INCLUDE REGEX "^usage:")
string(REGEX REPLACE "^usage: " "" usage_synopsis "${usage}")
expect_same("The README's synopsis" "${synopsis}" "${usage_synopsis}")
expect_same("The README's list of messages" "${blocks}" "${usage}\n${failure}")

string(REGEX MATCH "[Tt]he exit status [^.]*" sentence "${section}")
string(REGEX MATCHALL "[0-9]+" listed "${sentence}")
expect_same("The README's exit statuses (in '${sentence}')" "${listed}" "${statuses}")

# The two commands CI runs as the README gives them: the paragraphs "Run ("
# and "Test (", each followed by its command, indented, on one line.
foreach(paragraph IN ITEMS Run Test)
    if(NOT text MATCHES "\n${paragraph} \\([^\n]*\n([^\n]*\n)*\n    [^ \n][^\n]*\n")
        message(FATAL_ERROR "The README has no paragraph starting \"${paragraph} (\" followed by its command")
    endif()
endforeach()
