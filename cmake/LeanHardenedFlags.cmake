# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# lean_hardened_flags(<target>): the program's and the stand-in's flags. Lean:
# no exceptions, no RTTI, no library linked that nothing uses, so neither
# binary loads the C++ runtime. Hardened: PIE, -fstack-protector-strong,
# _FORTIFY_SOURCE=2 in the configurations CMake optimises, RELRO (lazy binding
# stays: -z now costs about 5 % of a run). 64-bit file offsets everywhere.
#
# A flag added here comes after the given ones and would win, so each
# hardening flag is added only when no given flag (CMAKE_CXX_FLAGS, the
# linker flags, and each of their per-configuration forms, read as one)
# mentions its matter; a given PIE-off (-fno-pie, -no-pie, the no-pie
# file of dpkg's hardening=-pie) leaves CMAKE_POSITION_INDEPENDENT_CODE OFF.
include_guard(GLOBAL)
include(CheckLinkerFlag)
include(CheckPIESupported)
get_cmake_property(lean_variables VARIABLES)
list(FILTER lean_variables INCLUDE REGEX "^CMAKE_(CXX_FLAGS|EXE_LINKER_FLAGS|SHARED_LINKER_FLAGS)(_[A-Z]+)?$")
set(lean_given "")
foreach(variable IN LISTS lean_variables)
    string(APPEND lean_given " ${${variable}}")
endforeach()
if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE AND NOT lean_given MATCHES "no-(pie|PIE)")
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
endif()
check_pie_supported(LANGUAGES CXX)

set(lean_compile "")
set(lean_link "")
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    check_linker_flag(CXX -Wl,--as-needed LEAN_AS_NEEDED)
    check_linker_flag(CXX -Wl,-z,relro LEAN_RELRO)
    list(APPEND lean_compile -fno-exceptions -fno-rtti)
    list(APPEND lean_link $<$<BOOL:${LEAN_AS_NEEDED}>:-Wl,--as-needed>)
    if(NOT lean_given MATCHES "stack-protector")
        list(APPEND lean_compile -fstack-protector-strong)
    endif()
    if(NOT lean_given MATCHES "_FORTIFY_SOURCE")
        list(APPEND lean_compile $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
    endif()
    if(LEAN_RELRO AND NOT lean_given MATCHES "relro")
        list(APPEND lean_link -Wl,-z,relro)
    endif()
endif()

function(lean_hardened_flags target)
    target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
    target_compile_options(${target} PRIVATE ${lean_compile})
    target_link_options(${target} PRIVATE ${lean_link})
endfunction()
