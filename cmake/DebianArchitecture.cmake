# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The .deb's architecture, CPACK_DEBIAN_PACKAGE_ARCHITECTURE, is that of the
# binaries this build makes, not the machine's: the compiler, with the flags
# given, names its multiarch tuple (i386-linux-gnu under -m32,
# x86_64-linux-gnux32 under -mx32), and dpkg-architecture the Debian
# architecture of that tuple. Where either gives none (no dpkg-architecture,
# or a compiler without -print-multiarch) it stays empty, and cpack refuses
# the DEB generator (cmake/CPackPerGenerator.cmake). A value given at
# configure is kept.
if(CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
    return()
endif()
find_program(KRELVANE_DPKG_ARCHITECTURE dpkg-architecture)
mark_as_advanced(KRELVANE_DPKG_ARCHITECTURE)
separate_arguments(debian_flags UNIX_COMMAND "${CMAKE_CXX_FLAGS}")
if(CMAKE_CXX_COMPILER_TARGET)
    list(APPEND debian_flags ${CMAKE_CXX_COMPILE_OPTIONS_TARGET}${CMAKE_CXX_COMPILER_TARGET})
endif()
execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${debian_flags} -print-multiarch
    OUTPUT_VARIABLE debian_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(KRELVANE_DPKG_ARCHITECTURE AND debian_multiarch)
    execute_process(COMMAND ${KRELVANE_DPKG_ARCHITECTURE} -t ${debian_multiarch} -qDEB_HOST_ARCH
        OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
endif()
