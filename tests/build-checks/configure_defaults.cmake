# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# A tree (TREE) configured with this build's generator and compiler, given
# no build type, CMAKE_CXX_STANDARD=20 and install directories of its own:
# it is a Release build (under a multi-config generator, Release is the
# default configuration), the later standard is the one its sources are
# compiled with (its compile database says), krelvane builds with it, and
# the install puts the manual page and LICENSE where those directories say.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
file(REMOVE_RECURSE "${TREE}")
run(out "${CMAKE_COMMAND}" -S "${SOURCE_DIR}" -B "${TREE}" -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
    "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" -DKRELVANE_SYSTEM_QUORVEX=OFF -DCMAKE_CXX_STANDARD=20 -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
    -DCMAKE_INSTALL_MANDIR=manuals -DCMAKE_INSTALL_DOCDIR=documents/krelvane)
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
run(out "${CMAKE_COMMAND}" --install "${TREE}" --config Release --prefix "${TREE}/installed")
foreach(file IN ITEMS bin/krelvane manuals/man1/krelvane.1 documents/krelvane/LICENSE)
    expect_exists("the install into a prefix with its own directories" "${TREE}/installed/${file}")
endforeach()
file(REMOVE_RECURSE "${TREE}")
