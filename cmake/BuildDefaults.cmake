# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Defaults every build of this tree shares, the stand-in's own included:
# out-of-tree builds, in paths without pattern characters; a usable
# SOURCE_DATE_EPOCH (cmake/SourceDateEpoch.cmake); a Release build
# unless another type is asked for, and Release as the default configuration
# of a multi-config generator (what `cmake --build` builds and
# `cmake --install` installs); C++17 (or the later standard a user asks for)
# without extensions; the GNU install directories, and a warning from an
# install under any umask but 022 (cmake/PrivateUmask.cmake).
include_guard(GLOBAL)

# A build directory that holds this project's top CMakeLists.txt is the
# source tree, however it is reached: by its path, a link or a bind mount.
# Configuring there would write over tracked files (the manual page among
# them).
if(EXISTS "${CMAKE_BINARY_DIR}/CMakeLists.txt")
    file(SHA256 "${CMAKE_BINARY_DIR}/CMakeLists.txt" in_build_dir)
    file(SHA256 "${CMAKE_SOURCE_DIR}/CMakeLists.txt" in_source_dir)
    if(in_build_dir STREQUAL in_source_dir)
        message(FATAL_ERROR "Build out of the source tree, for instance: cmake -S . -B build "
                            "(and remove the CMakeCache.txt and CMakeFiles/ that this attempt left here)")
    endif()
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

include(SourceDateEpoch)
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
