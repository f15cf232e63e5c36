# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Whether a build is hardened is the builder's choice (KRELVANE_HARDENING):
# a tree configured with no flags of its own is, one given any compile or
# link flag that CMake reads (CXXFLAGS or LDFLAGS, flags in CXX, a flags
# variable of any configuration) is not, unless KRELVANE_HARDENING is ON;
# OFF never is.
# Configure says which in one line, and why. One tree given dpkg's way of
# turning PIE, the stack protector and RELRO off is built, and has none of
# them, nor fortified calls: the hardening check fails on it, naming each.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
foreach(variable IN ITEMS CXXFLAGS CPPFLAGS LDFLAGS CXX)
    unset(ENV{${variable}})
endforeach()

# hardening(<case> <expected: on, off or refused> <env> <cmake argument>...):
# a tree configured with the environment variables of the list <env>
# (NAME=VALUE, or "" for none) says that its hardening is <expected>; with
# the argument KEEP, the tree is the case no-flags's, configured again.
function(hardening case expected env)
    set(tree "${TREE}/${case}")
    if("KEEP" IN_LIST ARGN)
        # The tree of the case no-flags, configured again.
        list(REMOVE_ITEM ARGN KEEP)
        set(tree "${TREE}/no-flags")
    else()
        file(REMOVE_RECURSE "${tree}")
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env}
            ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${tree}" -G "${GENERATOR}" "-DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM}"
            -DBUILD_TESTING=OFF -DKRELVANE_SYSTEM_QUORVEX=OFF ${ARGN}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX MATCH "krelvane: hardening: [a-z]+" line "${out}")
    if(expected STREQUAL "refused")
        if(status EQUAL 0 OR NOT err MATCHES "KRELVANE_HARDENING must be AUTO, ON or OFF")
            message(FATAL_ERROR "${case}: not refused (${status}):\n${out}${err}")
        endif()
    elseif(NOT status EQUAL 0 OR NOT line STREQUAL "krelvane: hardening: ${expected}")
        message(FATAL_ERROR "${case}: expected 'krelvane: hardening: ${expected}' (${status}):\n${out}${err}")
    endif()
    message(STATUS "${case}: ${expected}")
endfunction()

set(cxx "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}")
hardening(no-flags on "" ${cxx})
hardening(CXXFLAGS off "CXXFLAGS=-O2" ${cxx})
# CMake reads no CPPFLAGS, and CXXFLAGS only on a build directory's first
# configure: the tree configured again with it is still given none.
hardening(CPPFLAGS on "CPPFLAGS=-DX" ${cxx})
hardening(no-flags-reconfigured-with-CXXFLAGS on "CXXFLAGS=-O2" ${cxx} KEEP)
hardening(LDFLAGS off "LDFLAGS=-Wl,-z,now" ${cxx})
hardening(flags-in-CXX off "CXX=${CXX_COMPILER} -fno-pie")
hardening(release-flags off "" ${cxx} "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -m64")
hardening(debug-flags off "" ${cxx} "-DCMAKE_CXX_FLAGS_DEBUG=-g3")
hardening(flags-of-an-own-configuration off "" ${cxx} -DCMAKE_BUILD_TYPE=Release_LTO
    "-DCMAKE_CXX_FLAGS_RELEASE_LTO=-fno-stack-protector")
hardening(link-flags off "" ${cxx} "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-O1")
hardening(on-with-flags on "CXXFLAGS=-O2" ${cxx} -DKRELVANE_HARDENING=ON)
hardening(off off "" ${cxx} -DKRELVANE_HARDENING=off)
hardening(bogus refused "" ${cxx} -DKRELVANE_HARDENING=yes)

# dpkg-buildflags' hardening=-pie,-stackprotector,-relro: the build adds
# none of them back.
need_program(READELF readelf "what a build given its own hardening flags holds")
set(tree "${TREE}/unhardened")
hardening(unhardened off "CXXFLAGS=-O2 -fno-pie -fno-stack-protector;LDFLAGS=-no-pie -Wl,-z,norelro" ${cxx})
build_tree("${tree}" krelvane)
tree_program(program "${tree}")
execute_process(COMMAND ${CMAKE_COMMAND} "-DKRELVANE=${program}" -DHARDENED=ON -DOPTIMISED=ON
        -P ${CMAKE_CURRENT_LIST_DIR}/hardening.cmake
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \n]+" " " said "${err}")
foreach(matter IN ITEMS "position-independent executable" "stack protector" "fortified calls" "read-only relocations")
    if(status EQUAL 0 OR NOT said MATCHES "is not hardened: no ${matter} ")
        message(FATAL_ERROR "The hardening check, on a build given flags that turn them off, "
                            "does not fail for want of ${matter} (${status}):\n${out}${err}")
    endif()
endforeach()
file(REMOVE_RECURSE "${TREE}")
