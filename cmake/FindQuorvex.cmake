# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Finds an installed Quorvex data library, in this order:
#
#  1. the installation's own CMake package, when it ships one;
#  2. the header quorvex.h and the library file, looked for first where
#     pkg-config's quorvex module says they are (when pkg-config exists),
#     then under CMAKE_PREFIX_PATH, Quorvex_ROOT and the system's usual places.
#
# Defines Quorvex_FOUND, Quorvex_INCLUDE_DIR, Quorvex_LIBRARY, Quorvex_FOUND_BY
# (how it was found) and the imported target Quorvex::quorvex.

find_package(Quorvex CONFIG QUIET)
if(Quorvex_FOUND AND TARGET Quorvex::quorvex)
    get_target_property(Quorvex_LIBRARY Quorvex::quorvex LOCATION)
    get_target_property(Quorvex_INCLUDE_DIR Quorvex::quorvex INTERFACE_INCLUDE_DIRECTORIES)
    set(Quorvex_FOUND_BY "its CMake package")
    include(FindPackageHandleStandardArgs)
    find_package_handle_standard_args(Quorvex CONFIG_MODE)
    return()
endif()

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_Quorvex QUIET quorvex)
endif()

find_path(Quorvex_INCLUDE_DIR NAMES quorvex.h HINTS ${PC_Quorvex_INCLUDEDIR} ${PC_Quorvex_INCLUDE_DIRS})
find_library(Quorvex_LIBRARY NAMES quorvex HINTS ${PC_Quorvex_LIBDIR} ${PC_Quorvex_LIBRARY_DIRS})
mark_as_advanced(Quorvex_INCLUDE_DIR Quorvex_LIBRARY)
if(PC_Quorvex_FOUND)
    set(Quorvex_FOUND_BY "its header and library file, hinted by pkg-config")
else()
    set(Quorvex_FOUND_BY "its header and library file")
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Quorvex REQUIRED_VARS Quorvex_LIBRARY Quorvex_INCLUDE_DIR)

if(Quorvex_FOUND AND NOT TARGET Quorvex::quorvex)
    add_library(Quorvex::quorvex UNKNOWN IMPORTED)
    set_target_properties(Quorvex::quorvex PROPERTIES
        IMPORTED_LOCATION "${Quorvex_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Quorvex_INCLUDE_DIR}")
endif()
