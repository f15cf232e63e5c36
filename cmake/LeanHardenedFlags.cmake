# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# lean_hardened_flags(<target>): the compile and link flags of the program
# and the stand-in library:
#
#  - lean: no exceptions, no RTTI and no library linked that nothing uses, so
#    neither binary loads the C++ runtime;
#  - hardened: -fstack-protector-strong, _FORTIFY_SOURCE=2 in optimised
#    builds, and RELRO. Lazy binding stays (no -z now): it costs about 5 % of
#    a run, and a build that asks for it through its own flags still works;
#  - large files: 64-bit file offsets on every platform.
#
# Every target of the tree is position independent (PIE for executables),
# through CMAKE_POSITION_INDEPENDENT_CODE, which a build may set OFF.
#
# The flags a user or a distribution passes come first on the command line,
# so a flag added here after them would win. Each hardening flag is therefore
# added only to the configurations whose given flags (CMAKE_CXX_FLAGS and
# CMAKE_CXX_FLAGS_<CONFIG>, and the same of the linker) say nothing on its
# matter; each configuration of a multi-config generator is read on its own.
# Given flags that switch PIE off (-fno-pie, -no-pie) leave
# CMAKE_POSITION_INDEPENDENT_CODE OFF, as CMake's -fPIE would override them.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

get_property(lean_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)

# The flags given for one configuration ("" for none named).
function(lean_given_flags config compile_out link_out)
    string(TOUPPER "${config}" upper)
    set(${compile_out} " ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${upper}} " PARENT_SCOPE)
    set(${link_out} " ${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${upper}} \
${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS_${upper}} " PARENT_SCOPE)
endfunction()

# lean_wanted(<config> COMPILE|LINK <regex> <optimised> <out>): <out> is
# ON when the given compile or link flags of <config> do not match <regex>
# and, where <optimised> is ON, they optimise (their last -O is not -O0).
function(lean_wanted config kind regex optimised out)
    lean_given_flags("${config}" compile link)
    set(${out} OFF PARENT_SCOPE)
    if((kind STREQUAL "COMPILE" AND compile MATCHES "${regex}") OR (kind STREQUAL "LINK" AND link MATCHES "${regex}"))
        return()
    endif()
    if(optimised)
        string(REGEX MATCHALL " -O[0-9a-z]*" levels "${compile}")
        list(POP_BACK levels level)
        if(NOT level OR level STREQUAL " -O0")
            return()
        endif()
    endif()
    set(${out} ON PARENT_SCOPE)
endfunction()

# lean_where(<out> COMPILE|LINK <regex> [OPTIMISED]): a generator-expression
# condition, true in each configuration where lean_wanted says ON.
function(lean_where out kind regex)
    set(optimised OFF)
    if(ARGV3 STREQUAL "OPTIMISED")
        set(optimised ON)
    endif()
    if(NOT lean_multi_config)
        lean_wanted("${CMAKE_BUILD_TYPE}" ${kind} "${regex}" ${optimised} wanted)
        if(wanted)
            set(${out} 1 PARENT_SCOPE)
        else()
            set(${out} 0 PARENT_SCOPE)
        endif()
        return()
    endif()
    set(configs "")
    foreach(config IN LISTS CMAKE_CONFIGURATION_TYPES)
        lean_wanted("${config}" ${kind} "${regex}" ${optimised} wanted)
        if(wanted)
            list(APPEND configs "${config}")
        endif()
    endforeach()
    string(REPLACE ";" "," configs "${configs}")
    set(${out} "$<CONFIG:${configs}>" PARENT_SCOPE)
endfunction()

# PIE is one setting for the whole tree: off when any configuration's given
# flags switch it off.
if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    foreach(config IN LISTS CMAKE_CONFIGURATION_TYPES CMAKE_BUILD_TYPE ITEMS base)
        lean_given_flags("${config}" compile link)
        if(compile MATCHES " -fno-(pie|PIE) " OR link MATCHES " -no-pie ")
            set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
        endif()
    endforeach()
endif()
check_pie_supported(LANGUAGES CXX)

set(lean_gnu_like OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(lean_gnu_like ON)
    check_linker_flag(CXX "-Wl,--as-needed" LEAN_LINKER_AS_NEEDED)
    check_cxx_compiler_flag(-fstack-protector-strong LEAN_STACK_PROTECTOR_STRONG)
    check_linker_flag(CXX "-Wl,-z,relro" LEAN_LINKER_RELRO)
endif()

# Does the toolchain itself define _FORTIFY_SOURCE in an optimised build (as
# some distributions' compilers do)? Asked anew at each configure, as the
# flags may change.
unset(LEAN_FORTIFY_PREDEFINED CACHE)
set(CMAKE_REQUIRED_FLAGS -O2)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <cstdio>
#ifndef _FORTIFY_SOURCE
#error not defined
#endif
int main() { return 0; }
]] LEAN_FORTIFY_PREDEFINED)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

lean_where(lean_stack_protector COMPILE "stack-protector")
lean_where(lean_fortify COMPILE "_FORTIFY_SOURCE" OPTIMISED)
lean_where(lean_relro LINK "relro")

function(lean_hardened_flags target)
    target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
    if(NOT lean_gnu_like)
        return()
    endif()

    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
    if(LEAN_LINKER_AS_NEEDED)
        target_link_options(${target} PRIVATE "-Wl,--as-needed")
    endif()
    if(LEAN_STACK_PROTECTOR_STRONG)
        target_compile_options(${target} PRIVATE $<${lean_stack_protector}:-fstack-protector-strong>)
    endif()
    if(NOT LEAN_FORTIFY_PREDEFINED)
        target_compile_definitions(${target} PRIVATE $<${lean_fortify}:_FORTIFY_SOURCE=2>)
    endif()
    if(LEAN_LINKER_RELRO)
        target_link_options(${target} PRIVATE $<${lean_relro}:-Wl,-z,relro>)
    endif()
endfunction()
