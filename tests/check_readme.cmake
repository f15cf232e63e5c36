# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Checks that the messages the README's Usage section shows, in the indented
# block that begins with the usage line, are the lines that the built
# krelvane (KRELVANE) writes, with NAME for the name; and that the section's
# first indented block is the usage line's synopsis.
include(${CMAKE_CURRENT_LIST_DIR}/program_messages.cmake)
program_messages("${KRELVANE}" NAME usage failure)

file(READ "${README}" text)
if(NOT text MATCHES "\n## Usage\n(.*)")
    message(FATAL_ERROR "no Usage section in ${README}")
endif()
string(REGEX REPLACE "\n## .*" "" section "${CMAKE_MATCH_1}")  # up to the next heading

# The indented blocks, each without its indentation.
set(synopsis "")
set(messages "")
string(REGEX MATCHALL "\n\n(    [^\n]*\n)+" blocks "\n${section}\n")
foreach(block IN LISTS blocks)
    string(REGEX REPLACE "\n    " "\n" block "${block}")
    string(STRIP "${block}" block)
    if(synopsis STREQUAL "")
        set(synopsis "${block}")
    elseif(block MATCHES "^usage:")
        set(messages "${block}")
    endif()
endforeach()

string(REGEX REPLACE "^usage: " "" usage_synopsis "${usage}")
expect_same_text("The README's synopsis" "${synopsis}" "${usage_synopsis}")
expect_same_text("The README's list of messages" "${messages}" "${usage}\n${failure}")
