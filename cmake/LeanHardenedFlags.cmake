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
# added only where the given flags say nothing on its matter; for PIE, given
# flags that switch it off (-fno-pie, -no-pie) leave
# CMAKE_POSITION_INDEPENDENT_CODE OFF, as CMake's -fPIE would override them.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

string(TOUPPER "${CMAKE_BUILD_TYPE}" lean_build_type)
set(lean_given_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${lean_build_type}}")
string(CONCAT lean_given_link_flags
    "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${lean_build_type}} "
    "${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS_${lean_build_type}}")

if(NOT DEFINED CMAKE_POSITION_INDEPENDENT_CODE)
    if(lean_given_compile_flags MATCHES "-fno-(pie|PIE)( |$)" OR lean_given_link_flags MATCHES "(^| )-no-pie( |$)")
        set(CMAKE_POSITION_INDEPENDENT_CODE OFF)
    else()
        set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    endif()
endif()
check_pie_supported(LANGUAGES CXX)

set(lean_gnu_like OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(lean_gnu_like ON)
    check_linker_flag(CXX "-Wl,--as-needed" LEAN_LINKER_AS_NEEDED)
    check_cxx_compiler_flag(-fstack-protector-strong LEAN_STACK_PROTECTOR_STRONG)
    check_linker_flag(CXX "-Wl,-z,relro" LEAN_LINKER_RELRO)
endif()

# Does the toolchain or the given compile flags define _FORTIFY_SOURCE in an
# optimised build? Asked anew at each configure, as the flags may change.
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

# Optimised: one of the optimising build types, or optimisation asked for in
# the given flags (a distribution's own build type, for instance).
if(lean_given_compile_flags MATCHES "(^| )-O([1-9sz]|fast)?( |$)"
   AND NOT lean_given_compile_flags MATCHES "(^| )-O0( |$)")
    set(lean_optimised 1)
else()
    set(lean_optimised "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")
endif()

function(lean_hardened_flags target)
    target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
    if(NOT lean_gnu_like)
        return()
    endif()

    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
    if(LEAN_LINKER_AS_NEEDED)
        target_link_options(${target} PRIVATE "-Wl,--as-needed")
    endif()
    if(LEAN_STACK_PROTECTOR_STRONG AND NOT lean_given_compile_flags MATCHES "stack-protector")
        target_compile_options(${target} PRIVATE -fstack-protector-strong)
    endif()
    if(NOT LEAN_FORTIFY_PREDEFINED AND NOT lean_given_compile_flags MATCHES "_FORTIFY_SOURCE")
        target_compile_definitions(${target} PRIVATE $<${lean_optimised}:_FORTIFY_SOURCE=2>)
    endif()
    if(LEAN_LINKER_RELRO AND NOT lean_given_link_flags MATCHES "relro")
        target_link_options(${target} PRIVATE "-Wl,-z,relro")
    endif()
endfunction()
