# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Cross-compiles for FreeBSD 14 on amd64 with LLVM (clang, lld):
#
#   cmake -S . -B build-freebsd --toolchain cmake/toolchains/freebsd-amd64.cmake \
#         -DCMAKE_SYSROOT=/path/to/freebsd/sysroot
#
# The sysroot holds FreeBSD's headers and libraries, GoogleTest for the tests
# in usr/local. FREEBSD_LLVM_SUFFIX names the LLVM tools' suffix ("-16" by
# default, as Debian's clang-16 has it; "" for plain clang++).
set(CMAKE_SYSTEM_NAME FreeBSD)
set(CMAKE_SYSTEM_VERSION 14.0)
set(CMAKE_SYSTEM_PROCESSOR amd64)

if(NOT CMAKE_SYSROOT)
    message(FATAL_ERROR "Give the FreeBSD sysroot: -DCMAKE_SYSROOT=DIR")
endif()
if(NOT DEFINED FREEBSD_LLVM_SUFFIX)
    set(FREEBSD_LLVM_SUFFIX "-16")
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

# FreeBSD's loader searches /lib and /usr/lib without being told.
set(KRELVANE_LOADER_DEFAULT_DIRS /lib /usr/lib CACHE STRING "")
# The test programs run on FreeBSD, not here: their cases are listed when
# the tests are run there.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST CACHE STRING "")
