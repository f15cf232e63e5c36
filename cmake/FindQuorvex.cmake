# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Finds an installed Quorvex data library that ships no CMake package of its
# own (SelectQuorvex asks for that first, through
# CMAKE_FIND_PACKAGE_PREFER_CONFIG): its header quorvex.h and library file,
# looked for first where pkg-config's quorvex module says they are (when
# pkg-config exists), then under CMAKE_PREFIX_PATH, Quorvex_ROOT and the
# system's usual places.
#
# Defines Quorvex_FOUND, Quorvex_INCLUDE_DIR, Quorvex_LIBRARY, Quorvex_FOUND_BY
# (pkg-config or files) and the imported target Quorvex::quorvex.

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(PC_Quorvex QUIET quorvex)
endif()

find_path(Quorvex_INCLUDE_DIR NAMES quorvex.h HINTS ${PC_Quorvex_INCLUDEDIR} ${PC_Quorvex_INCLUDE_DIRS})
find_library(Quorvex_LIBRARY NAMES quorvex HINTS ${PC_Quorvex_LIBDIR} ${PC_Quorvex_LIBRARY_DIRS})
mark_as_advanced(Quorvex_INCLUDE_DIR Quorvex_LIBRARY)
if(PC_Quorvex_FOUND)
    set(Quorvex_FOUND_BY pkg-config)
else()
    set(Quorvex_FOUND_BY files)
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Quorvex REQUIRED_VARS Quorvex_LIBRARY Quorvex_INCLUDE_DIR)

if(Quorvex_FOUND AND NOT TARGET Quorvex::quorvex)
    add_library(Quorvex::quorvex UNKNOWN IMPORTED)
    set_target_properties(Quorvex::quorvex PROPERTIES
        IMPORTED_LOCATION "${Quorvex_LIBRARY}"
        INTERFACE_INCLUDE_DIRECTORIES "${Quorvex_INCLUDE_DIR}")
endif()
