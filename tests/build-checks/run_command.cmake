# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -P run_command.cmake -- <command> [<argument>...]
#
# Runs <command>, as check_command() in CMakeLists.txt registers a check
# that is one command: its output as it gives it, and, where it fails, a
# failure that says "krelvane check: exit status N" after that output (what
# check_refusal() matches). Skipped, saying so,
# where KRELVANE_CHECKS_IN_STEPS is set, as for run_check.cmake, and where
# NEEDS names a path that is not there.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(DEFINED ENV{KRELVANE_CHECKS_IN_STEPS})
    skip_check("CI runs this check in its label step, on the default build ($ENV{KRELVANE_CHECKS_IN_STEPS})")
endif()
if(DEFINED NEEDS AND NOT EXISTS "${NEEDS}")
    skip_check("${NEEDS} is not there: the set-up that makes it skipped")
endif()
set(command "")
set(after_separator OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(i RANGE ${last})
    if(after_separator)
        list(APPEND command "${CMAKE_ARGV${i}}")
    elseif(CMAKE_ARGV${i} STREQUAL "--")
        set(after_separator ON)
    endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "krelvane check: exit status ${status}")
endif()
