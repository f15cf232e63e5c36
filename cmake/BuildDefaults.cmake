# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Defaults every build of this tree shares, the stand-in's own included:
# out-of-tree builds, in paths without pattern characters; a Release build
# unless another type is asked for, and Release as the default configuration
# of a multi-config generator (what `cmake --build` builds and
# `cmake --install` installs); C++17 (or the later standard a user asks for)
# without extensions; the GNU install directories, and a warning from an
# install under a umask that makes its directories private
# (cmake/PrivateUmask.cmake).
include_guard(GLOBAL)

# Compared by real paths, so that a link to either is no way round.
file(REAL_PATH "${CMAKE_SOURCE_DIR}" real_source_dir)
file(REAL_PATH "${CMAKE_BINARY_DIR}" real_binary_dir)
if(real_source_dir STREQUAL real_binary_dir)
    message(FATAL_ERROR "Build out of the source tree, for instance: cmake -S . -B build "
                        "(and remove the CMakeCache.txt and CMakeFiles/ that this attempt left here)")
endif()

# The generators write these paths into shell commands, where a '[', ']',
# '*' or '?' would be a pattern, and a command could act on a sibling
# directory that matches it.
foreach(path IN ITEMS "${CMAKE_SOURCE_DIR}" "${CMAKE_BINARY_DIR}")
    if(path MATCHES "[][*?]")
        message(FATAL_ERROR "The path '${path}' holds one of [ ] * ?, which the build's commands would take "
                            "as a pattern: build from and in directories whose paths hold none")
    endif()
endforeach()

get_property(multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(multi_config)
    if(NOT DEFINED CMAKE_DEFAULT_BUILD_TYPE AND "Release" IN_LIST CMAKE_CONFIGURATION_TYPES)
        set(CMAKE_DEFAULT_BUILD_TYPE Release CACHE STRING "Configuration built and installed when none is named")
    endif()
elseif(NOT CMAKE_BUILD_TYPE)
    set(CMAKE_BUILD_TYPE Release CACHE STRING "Build type" FORCE)
endif()

if(NOT DEFINED CMAKE_CXX_STANDARD)
    set(CMAKE_CXX_STANDARD 17)
elseif(CMAKE_CXX_STANDARD MATCHES "^(98|11|14)$")
    message(FATAL_ERROR "CMAKE_CXX_STANDARD is ${CMAKE_CXX_STANDARD}; krelvane needs C++17 or later")
endif()
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

include(GNUInstallDirs)
include(PrivateUmask)
# A '..' in an install directory would climb out of the prefix (or DESTDIR, or what cpack
# packs): the files would land elsewhere, and be missing from the package.
get_cmake_property(install_dir_variables VARIABLES)
list(FILTER install_dir_variables INCLUDE REGEX "^(CMAKE|QUORVEX)_INSTALL_[A-Z]*DIR$")
foreach(variable IN LISTS install_dir_variables)
    if(${variable} MATCHES "(^|/)\\.\\.(/|$)")
        message(FATAL_ERROR "${variable} is '${${variable}}', whose '..' would climb out of where it points: "
                            "give it without '..'")
    endif()
endforeach()
