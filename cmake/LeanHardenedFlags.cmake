# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# lean_hardened_flags(<target>): the program's and the stand-in's flags.
#
# Lean, always: no exceptions, no RTTI, no library linked that nothing uses,
# so neither binary loads the C++ runtime; 64-bit file offsets.
#
# Hardened, where KRELVANE_HARDENING says: PIE, -fstack-protector-strong,
# RELRO, and _FORTIFY_SOURCE=2 in the configurations CMake optimises. Lazy
# binding stays: -z now costs about 5 % of a run. AUTO, the default, hardens
# only a build given no compile or link flags of its own, so that a builder
# who gives flags (dpkg-buildflags through debhelper, a ports tree) decides
# all of them; ON and OFF always and never.
include_guard(GLOBAL)
set(KRELVANE_HARDENING AUTO CACHE STRING
    "Add hardening flags: AUTO (only to a build given no flags of its own), ON (always) or OFF (never)")
set_property(CACHE KRELVANE_HARDENING PROPERTY STRINGS AUTO ON OFF)

# The flags a builder gives: flags in CXX after the compiler's name, and any
# flag variable whose value is not the one CMake starts it with, for every
# configuration. CMake starts CMAKE_CXX_FLAGS with CXXFLAGS, and the linker
# flags with LDFLAGS, on a build directory's first configure only: their
# _INIT then holds that variable's value before the platform's, and the
# platform's alone is CMake's default. (CMake reads no CPPFLAGS.)
set(hardening_given "")
if(NOT "${CMAKE_CXX_COMPILER_ARG1}" STREQUAL "")
    list(APPEND hardening_given "flags in CXX")
endif()
get_cmake_property(hardening_variables VARIABLES)
list(FILTER hardening_variables INCLUDE REGEX "^CMAKE_(CXX_FLAGS|(EXE|SHARED|MODULE|STATIC)_LINKER_FLAGS)(_.+)?$")
list(FILTER hardening_variables EXCLUDE REGEX "_INIT$")
foreach(variable IN LISTS hardening_variables)
    string(STRIP "${${variable}_INIT}" initial)
    set(environment "")
    if(variable STREQUAL "CMAKE_CXX_FLAGS")
        string(STRIP "$ENV{CXXFLAGS}" environment)
    elseif(variable MATCHES "^CMAKE_(EXE|SHARED|MODULE)_LINKER_FLAGS$")
        string(STRIP "$ENV{LDFLAGS}" environment)
    endif()
    string(LENGTH "${environment}" length)
    string(SUBSTRING "${initial}" 0 ${length} head)
    if(length GREATER 0 AND head STREQUAL environment)
        string(SUBSTRING "${initial}" ${length} -1 initial)
        string(STRIP "${initial}" initial)
    endif()
    string(STRIP "${${variable}}" value)
    if(NOT value STREQUAL initial)
        list(APPEND hardening_given ${variable})
    endif()
endforeach()

string(TOUPPER "${KRELVANE_HARDENING}" hardening_choice)
if(NOT hardening_choice MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "KRELVANE_HARDENING must be AUTO, ON or OFF, not '${KRELVANE_HARDENING}'")
elseif(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(KRELVANE_HARDENED OFF)
    set(hardening_why "${CMAKE_CXX_COMPILER_ID} is not a compiler whose hardening flags krelvane knows")
elseif(hardening_choice STREQUAL "AUTO" AND hardening_given)
    list(JOIN hardening_given ", " hardening_given)
    set(KRELVANE_HARDENED OFF)
    set(hardening_why "KRELVANE_HARDENING is AUTO and the build is given flags of its own (${hardening_given})")
elseif(hardening_choice STREQUAL "AUTO")
    set(KRELVANE_HARDENED ON)
    set(hardening_why "KRELVANE_HARDENING is AUTO and the build is given no flags of its own")
else()
    set(KRELVANE_HARDENED ${hardening_choice})
    set(hardening_why "KRELVANE_HARDENING is ${hardening_choice}")
endif()
if(KRELVANE_HARDENED)
    message(STATUS "krelvane: hardening: on, as ${hardening_why}")
else()
    message(STATUS "krelvane: hardening: off, as ${hardening_why}")
endif()

set(lean_compile "")
set(lean_link "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    include(CheckLinkerFlag)
    check_linker_flag(CXX -Wl,--as-needed LEAN_AS_NEEDED)
    list(APPEND lean_compile -fno-exceptions -fno-rtti)
    list(APPEND lean_link $<$<BOOL:${LEAN_AS_NEEDED}>:-Wl,--as-needed>)
endif()
if(KRELVANE_HARDENED)
    include(CheckPIESupported)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    check_pie_supported(LANGUAGES CXX)
    check_linker_flag(CXX -Wl,-z,relro LEAN_RELRO)
    list(APPEND lean_compile -fstack-protector-strong
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    list(APPEND lean_link $<$<BOOL:${LEAN_RELRO}>:-Wl,-z,relro>)
endif()

function(lean_hardened_flags target)
    target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
    target_compile_options(${target} PRIVATE ${lean_compile})
    target_link_options(${target} PRIVATE ${lean_link})
endfunction()
