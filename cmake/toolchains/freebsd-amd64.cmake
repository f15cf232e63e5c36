# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Cross-compiles for FreeBSD 14 on amd64 with LLVM (clang, lld):
#
#   cmake -S . -B build-freebsd --toolchain cmake/toolchains/freebsd-amd64.cmake \
#         -DCMAKE_SYSROOT=/path/to/freebsd/sysroot
#
# The sysroot holds FreeBSD's headers and libraries, GoogleTest for the tests
# in usr/local. It needs LLVM 16 or later (14 cannot read FreeBSD 14's C++
# headers): FREEBSD_LLVM_SUFFIX names the LLVM tools' suffix, by default that
# of the oldest Debian clang++-N installed from 16 on (16 on Debian 12, 19 on
# Debian 13); "" for plain clang++.
set(CMAKE_SYSTEM_NAME FreeBSD)
set(CMAKE_SYSTEM_VERSION 14.0)
set(CMAKE_SYSTEM_PROCESSOR amd64)

if(NOT CMAKE_SYSROOT)
    message(FATAL_ERROR "Give the FreeBSD sysroot: -DCMAKE_SYSROOT=DIR")
endif()
if(NOT DEFINED FREEBSD_LLVM_SUFFIX)
    foreach(version RANGE 16 30)
        find_program(freebsd_clang clang++-${version} NO_CACHE)
        if(freebsd_clang)
            set(FREEBSD_LLVM_SUFFIX "-${version}")
            break()
        endif()
    endforeach()
    if(NOT freebsd_clang)
        message(FATAL_ERROR "No clang++-16 or later found (Debian 12: apt-get install clang-16 lld-16 llvm-16)")
    endif()
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES FREEBSD_LLVM_SUFFIX)

set(CMAKE_CXX_COMPILER clang++${FREEBSD_LLVM_SUFFIX})
set(CMAKE_CXX_COMPILER_TARGET x86_64-unknown-freebsd14.0)
set(CMAKE_AR llvm-ar${FREEBSD_LLVM_SUFFIX} CACHE FILEPATH "")
set(CMAKE_RANLIB llvm-ranlib${FREEBSD_LLVM_SUFFIX} CACHE FILEPATH "")
set(CMAKE_EXE_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -fuse-ld=lld)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -fuse-ld=lld)

# Headers, libraries and packages from the sysroot only; programs from the host.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The test programs run on FreeBSD, not here: their cases are listed when
# the tests are run there.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST CACHE STRING "")
