# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Where krelvane's loader finds the data library, built and installed.
#
# The build tree has the layout of an installed tree (bin/, and the bundled
# stand-in in <libdir>/krelvane/), so the one RUNPATH a binary is linked with
# serves both places: install copies the file unchanged, nothing is padded
# to make room for a rewrite, and no build folder's path is left in it.
#
#  - bundled stand-in: $ORIGIN/<bin to private lib folder> (@loader_path on
#    Apple), so the installed prefix can still be moved;
#  - installed library in a folder the loader searches by default: none;
#  - installed library elsewhere: that library's folder.
#
# KRELVANE_LOADER_DEFAULT_DIRS lists the folders taken as searched by
# default; it is read from the system's loader configuration and may be set
# by hand, for instance when cross-compiling.

if(APPLE)
    set(loader_origin "@loader_path")
else()
    set(loader_origin "\$ORIGIN")
endif()

# The folders this system's loader searches without being told.
function(loader_probe_default_dirs out)
    set(dirs ${CMAKE_PLATFORM_IMPLICIT_LINK_DIRECTORIES})
    find_program(KRELVANE_LDCONFIG ldconfig PATHS /sbin /usr/sbin)
    mark_as_advanced(KRELVANE_LDCONFIG)
    if(KRELVANE_LDCONFIG AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # glibc: each folder it would cache, as "<folder>: (from ...)"; its
        # loader finds a library in one of them once ldconfig has run.
        execute_process(COMMAND ${KRELVANE_LDCONFIG} -v -N -X OUTPUT_VARIABLE listing ERROR_QUIET)
        string(REGEX MATCHALL "(^|\n)/[^\n:]*:" found "${listing}")
    elseif(KRELVANE_LDCONFIG)
        # The BSDs: "search directories: /lib:/usr/lib:...".
        execute_process(COMMAND ${KRELVANE_LDCONFIG} -r OUTPUT_VARIABLE listing ERROR_QUIET)
        string(REGEX MATCH "search directories: ([^\n]*)" found "${listing}")
        string(REPLACE ":" ";" found "${CMAKE_MATCH_1}")
    endif()
    foreach(dir IN LISTS found)
        string(STRIP "${dir}" dir)
        string(REGEX REPLACE ":$" "" dir "${dir}")
        if(dir)
            list(APPEND dirs "${dir}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    set(${out} "${dirs}" PARENT_SCOPE)
endfunction()

if(NOT DEFINED KRELVANE_LOADER_DEFAULT_DIRS)
    loader_probe_default_dirs(probed_dirs)
    set(KRELVANE_LOADER_DEFAULT_DIRS "${probed_dirs}" CACHE STRING
        "Folders the dynamic loader searches by default; a library there needs no RUNPATH")
endif()

function(loader_is_default_dir dir out)
    get_filename_component(dir "${dir}" REALPATH)
    foreach(default IN LISTS KRELVANE_LOADER_DEFAULT_DIRS)
        get_filename_component(default "${default}" REALPATH)
        if(dir STREQUAL default)
            set(${out} ON PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} OFF PARENT_SCOPE)
endfunction()

# The build-tree folders, mirroring the install layout. A private library
# folder outside the prefix (an absolute libdir elsewhere) is mirrored under
# stage/ with the whole of both paths.
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(loader_bin_dir ${PROJECT_BINARY_DIR}/bin)
if(KRELVANE_BUNDLED_QUORVEX)
    get_filename_component(loader_private_libdir ${KRELVANE_PRIVATE_LIBDIR} ABSOLUTE
        BASE_DIR ${CMAKE_INSTALL_PREFIX})
    file(RELATIVE_PATH loader_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${loader_private_libdir})
    get_filename_component(loader_lib_dir ${loader_bin_dir}/${loader_bin_to_lib} ABSOLUTE)
    string(FIND "${loader_lib_dir}/" "${PROJECT_BINARY_DIR}/" at)
    if(NOT at EQUAL 0)
        set(loader_bin_dir ${PROJECT_BINARY_DIR}/stage${CMAKE_INSTALL_FULL_BINDIR})
        set(loader_lib_dir ${PROJECT_BINARY_DIR}/stage${loader_private_libdir})
    endif()
    set_target_properties(quorvex PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${loader_lib_dir})
endif()

# Gives `target`, an executable installed in the bin folder, its RUNPATH.
function(loader_path target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${loader_bin_dir}
        BUILD_WITH_INSTALL_RPATH ON)
    if(KRELVANE_BUNDLED_QUORVEX)
        set_target_properties(${target} PROPERTIES
            INSTALL_RPATH "${loader_origin}/${loader_bin_to_lib}")
        return()
    endif()
    get_filename_component(library_dir "${Quorvex_LIBRARY}" DIRECTORY)
    loader_is_default_dir("${library_dir}" in_default_dir)
    if(in_default_dir)
        set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON INSTALL_RPATH "")
    else()
        set_target_properties(${target} PROPERTIES INSTALL_RPATH "${library_dir}")
    endif()
endfunction()
