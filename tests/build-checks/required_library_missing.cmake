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
# CMake wraps a long message over lines.
string(REGEX REPLACE "[ \n]+" " " said "${err}")
if(status EQUAL 0)
    message(FATAL_ERROR "Configured with KRELVANE_SYSTEM_QUORVEX=ON and no data library:\n${out}${err}")
endif()
foreach(text IN ITEMS "KRELVANE_SYSTEM_QUORVEX is ON, but no installed Quorvex data library was found"
                      "CMAKE_PREFIX_PATH")
    string(FIND "${said}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "The refusal does not say '${text}':\n${err}")
    endif()
endforeach()
message(STATUS "refused, saying: ${said}")
file(REMOVE_RECURSE "${TREE}")
