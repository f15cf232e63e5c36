# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# A tree (TREE) configured with this build's generator and compiler, given
# no build type and CMAKE_CXX_STANDARD=20: it is a Release build (under a
# multi-config generator, Release is the default configuration), the later
# standard is the one its sources are compiled with (its compile database
# says), and krelvane builds with it.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE "${TREE}")
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${TREE}" -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DKRELVANE_SYSTEM_QUORVEX=OFF -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON)
if(MULTI_CONFIG)
    cache_value(type "${TREE}" CMAKE_DEFAULT_BUILD_TYPE)
else()
    cache_value(type "${TREE}" CMAKE_BUILD_TYPE)
endif()
if(NOT type STREQUAL "Release")
    message(FATAL_ERROR "A build given no build type is '${type}', not Release")
endif()
file(READ "${TREE}/compile_commands.json" commands)
if(NOT commands MATCHES "-std=(c|gnu)\\+\\+20" OR commands MATCHES "-std=(c|gnu)\\+\\+17")
    message(FATAL_ERROR "CMAKE_CXX_STANDARD=20 is not what the sources are compiled with:\n${commands}")
endif()
run(out "${CMAKE_COMMAND}" --build "${TREE}" --parallel 2 --target krelvane)
file(REMOVE_RECURSE "${TREE}")
