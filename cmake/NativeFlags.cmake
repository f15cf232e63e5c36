# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Compile and link flags for the program and the stand-in library:
#
#  - lean: no exceptions, no RTTI and no library linked that nothing uses, so
#    neither binary loads the C++ runtime;
#  - large files: 64-bit file offsets on every platform;
#  - hardened: PIE, -fstack-protector-strong, _FORTIFY_SOURCE=2 in optimised
#    builds, and RELRO. Lazy binding stays (no -z now): it costs about 5 % of
#    a run, and a build that asks for it through its own flags still works.
#
# The flags a user or a distribution passes come first on the command line,
# so a flag added here after them would win. Each hardening flag is therefore
# added only where the given flags say nothing on its matter.
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

string(TOUPPER "${CMAKE_BUILD_TYPE}" native_build_type)
set(native_given_compile_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${native_build_type}}")
set(native_given_link_flags
    "${CMAKE_EXE_LINKER_FLAGS} ${CMAKE_EXE_LINKER_FLAGS_${native_build_type}} "
    "${CMAKE_SHARED_LINKER_FLAGS} ${CMAKE_SHARED_LINKER_FLAGS_${native_build_type}}")
string(CONCAT native_given_link_flags ${native_given_link_flags})

set(native_gnu_like OFF)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    set(native_gnu_like ON)
endif()

if(native_gnu_like)
    check_linker_flag(CXX "-Wl,--as-needed" NATIVE_LINKER_AS_NEEDED)
    check_cxx_compiler_flag(-fstack-protector-strong NATIVE_STACK_PROTECTOR_STRONG)
    check_linker_flag(CXX "-Wl,-z,relro" NATIVE_LINKER_RELRO)
endif()
check_pie_supported(OUTPUT_VARIABLE native_pie_message LANGUAGES CXX)

# Does the toolchain or the given compile flags define _FORTIFY_SOURCE in an
# optimised build? Asked anew at each configure, as the flags may change.
unset(NATIVE_FORTIFY_PREDEFINED CACHE)
set(CMAKE_REQUIRED_FLAGS -O2)
set(CMAKE_REQUIRED_QUIET ON)
check_cxx_source_compiles([[
#include <cstdio>
#ifndef _FORTIFY_SOURCE
#error not defined
#endif
int main() { return 0; }
]] NATIVE_FORTIFY_PREDEFINED)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_QUIET)

# Optimised: one of the optimising build types, or optimisation asked for in
# the given flags (a distribution's own build type, for instance).
if(native_given_compile_flags MATCHES "(^| )-O([1-9sz]|fast)?( |$)"
   AND NOT native_given_compile_flags MATCHES "(^| )-O0( |$)")
    set(native_optimised 1)
else()
    set(native_optimised
        "$<OR:$<CONFIG:Release>,$<CONFIG:RelWithDebInfo>,$<CONFIG:MinSizeRel>>")
endif()

function(native_flags target)
    target_compile_definitions(${target} PRIVATE _FILE_OFFSET_BITS=64)
    if(NOT native_given_compile_flags MATCHES "-fno-(pie|PIE)( |$)"
       AND NOT native_given_link_flags MATCHES "(^| )-no-pie( |$)")
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
    endif()
    if(NOT native_gnu_like)
        return()
    endif()

    target_compile_options(${target} PRIVATE -fno-exceptions -fno-rtti)
    if(NATIVE_LINKER_AS_NEEDED)
        target_link_options(${target} PRIVATE "-Wl,--as-needed")
    endif()
    if(NATIVE_STACK_PROTECTOR_STRONG AND NOT native_given_compile_flags MATCHES "stack-protector")
        target_compile_options(${target} PRIVATE -fstack-protector-strong)
    endif()
    if(NOT NATIVE_FORTIFY_PREDEFINED AND NOT native_given_compile_flags MATCHES "_FORTIFY_SOURCE")
        target_compile_definitions(${target} PRIVATE $<${native_optimised}:_FORTIFY_SOURCE=2>)
    endif()
    if(NATIVE_LINKER_RELRO AND NOT native_given_link_flags MATCHES "relro")
        target_link_options(${target} PRIVATE "-Wl,-z,relro")
    endif()
endfunction()
