# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Chooses the Quorvex data library krelvane links: an installed one, as a
# shared library, or the stand-in of quorvex/, built here as a static
# library and linked into krelvane, so that nothing of it is installed.
#
# KRELVANE_SYSTEM_QUORVEX: AUTO (an installed library when one is found),
# ON (an installed library is required) or OFF (always the stand-in).
#
# Sets KRELVANE_BUNDLED_QUORVEX (the stand-in is built here), Quorvex_LIBRARY
# (the installed library's file) and KRELVANE_QUORVEX_IS_STAND_IN (the
# library, bundled or installed, is the stand-in, so the tests that make data
# files can run); and, in the cache, KRELVANE_QUORVEX_FOUND_BY and
# KRELVANE_QUORVEX_LIBRARY, for whoever inspects the build afterwards:
# grep KRELVANE_QUORVEX BUILD/CMakeCache.txt. Either way the target
# Quorvex::quorvex is the library.
set(KRELVANE_SYSTEM_QUORVEX AUTO CACHE STRING
    "Use an installed Quorvex data library: AUTO (if found), ON (required) or OFF (bundled stand-in)")
set_property(CACHE KRELVANE_SYSTEM_QUORVEX PROPERTY STRINGS AUTO ON OFF)
string(TOUPPER "${KRELVANE_SYSTEM_QUORVEX}" quorvex_choice)
if(NOT quorvex_choice MATCHES "^(AUTO|ON|OFF)$")
    message(FATAL_ERROR "KRELVANE_SYSTEM_QUORVEX must be AUTO, ON or OFF, not '${KRELVANE_SYSTEM_QUORVEX}'")
endif()

if(NOT quorvex_choice STREQUAL "OFF")
    # The installation's own CMake package first, then FindQuorvex.cmake.
    set(CMAKE_FIND_PACKAGE_PREFER_CONFIG ON)
    find_package(Quorvex QUIET)
    unset(CMAKE_FIND_PACKAGE_PREFER_CONFIG)
endif()

if(Quorvex_FOUND)
    set(KRELVANE_BUNDLED_QUORVEX OFF)
    if(Quorvex_CONFIG)
        get_target_property(Quorvex_LIBRARY Quorvex::quorvex LOCATION)
        get_target_property(Quorvex_INCLUDE_DIR Quorvex::quorvex INTERFACE_INCLUDE_DIRECTORIES)
        set(Quorvex_FOUND_BY package)
    endif()
    list(GET Quorvex_INCLUDE_DIR 0 quorvex_header_dir)
    file(STRINGS ${quorvex_header_dir}/quorvex.h stand_in_marker REGEX "^#define QUORVEX_STAND_IN 1")
    if(stand_in_marker)
        set(KRELVANE_QUORVEX_IS_STAND_IN ON)
    else()
        set(KRELVANE_QUORVEX_IS_STAND_IN OFF)
    endif()
    message(STATUS "krelvane: data library: installed, ${Quorvex_LIBRARY} (found by ${Quorvex_FOUND_BY})")
elseif(quorvex_choice STREQUAL "ON")
    message(FATAL_ERROR
        "KRELVANE_SYSTEM_QUORVEX is ON, but no installed Quorvex data library was found. "
        "Point CMAKE_PREFIX_PATH (or Quorvex_ROOT, or PKG_CONFIG_PATH) at the prefix it is installed under "
        "(for a library in lib64, where CMake on Debian does not look: Quorvex_DIR=PREFIX/lib64/cmake/Quorvex), "
        "or set KRELVANE_SYSTEM_QUORVEX to AUTO or OFF to build the bundled stand-in.")
else()
    set(KRELVANE_BUNDLED_QUORVEX ON)
    set(KRELVANE_QUORVEX_IS_STAND_IN ON)
    set(Quorvex_FOUND_BY bundled)
    set(Quorvex_LIBRARY "bundled stand-in")
    add_subdirectory(quorvex)
    message(STATUS "krelvane: data library: the bundled stand-in, linked into krelvane")
endif()

set(KRELVANE_QUORVEX_FOUND_BY ${Quorvex_FOUND_BY} CACHE INTERNAL
    "How the data library was found: package, pkg-config, files or bundled")
set(KRELVANE_QUORVEX_LIBRARY ${Quorvex_LIBRARY} CACHE INTERNAL "The data library krelvane links")
