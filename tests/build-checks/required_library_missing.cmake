# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# KRELVANE_SYSTEM_QUORVEX=ON with no data library installed where the
# configuration may look stops it with one message that says what is
# missing and where to point it. The tree (TREE) is configured with no
# search in the system's own directories or pkg-config's, so that a library
# installed on this machine does not hide the refusal.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE "${TREE}")
file(MAKE_DIRECTORY "${TREE}/nothing-here")
set(ENV{PKG_CONFIG_LIBDIR} "${TREE}/nothing-here")
unset(ENV{PKG_CONFIG_PATH})
unset(ENV{CMAKE_PREFIX_PATH})
execute_process(COMMAND "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${TREE}/build" -G "${GENERATOR}"
        "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}" "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DBUILD_TESTING=OFF
        -DKRELVANE_SYSTEM_QUORVEX=ON "-DCMAKE_PREFIX_PATH=${TREE}/nothing-here"
        -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(status EQUAL 0)
    message(FATAL_ERROR "Configured with KRELVANE_SYSTEM_QUORVEX=ON and no data library:\n${out}${err}")
endif()
# One error, and it is this one (CMake wraps a long message over lines).
string(REGEX MATCHALL "CMake Error" errors "${err}")
list(LENGTH errors count)
string(REGEX REPLACE "[ \n]+" " " said "${err}")
string(REGEX REPLACE "^.*CMake Error at [^:]*:[0-9]+ \\(message\\): " "" message_text "${said}")
set(first "KRELVANE_SYSTEM_QUORVEX is ON, but no installed Quorvex data library was found")
string(FIND "${message_text}" "${first}" at_first)
string(FIND "${message_text}" "CMAKE_PREFIX_PATH" at_hint)
if(NOT count EQUAL 1 OR NOT at_first EQUAL 0 OR at_hint EQUAL -1)
    message(FATAL_ERROR "The configuration did not stop with the one error '${first}', "
                        "naming CMAKE_PREFIX_PATH; it said:\n${err}")
endif()
message(STATUS "refused, saying: ${said}")
file(REMOVE_RECURSE "${TREE}")
