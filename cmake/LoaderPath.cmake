# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Where krelvane's loader finds the data library, built and installed:
# loader_path(<target>) gives an executable of the bin directory its RUNPATH,
# the one PACKAGING.md, "Loader paths", gives for each case.
#
# The build tree has the layout of an install (bin/, and the stand-in in
# <libdir>/krelvane/), so a binary is linked once with its final RUNPATH and
# installed unchanged: nothing is padded for a rewrite, and no build
# directory's path is left in it. With KRELVANE_RELOCATABLE OFF the build tree
# has $ORIGIN first and then the absolute directory, and install keeps only the
# absolute directory.
include_guard(GLOBAL)
include(LoaderDefaultDirs)

option(KRELVANE_RELOCATABLE "Find the bundled stand-in relative to krelvane ($ORIGIN); OFF: by its absolute directory" ON)

if(APPLE)
    set(loader_origin "@loader_path")
else()
    set(loader_origin "\$ORIGIN")
endif()
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

# A multi-config generator builds each configuration in a tree of its own,
# with the same layout, so that its RUNPATH reaches its own stand-in and an
# install takes the configuration it is asked for.
get_property(loader_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(loader_multi_config)
    set(loader_tree ${PROJECT_BINARY_DIR}/$<CONFIG>)
else()
    set(loader_tree ${PROJECT_BINARY_DIR})
endif()
set(loader_bin_dir ${loader_tree}/bin)
if(KRELVANE_BUNDLED_QUORVEX)
    get_filename_component(loader_private_libdir ${KRELVANE_PRIVATE_LIBDIR} ABSOLUTE
        BASE_DIR ${CMAKE_INSTALL_PREFIX})
    file(RELATIVE_PATH loader_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${loader_private_libdir})
    get_filename_component(loader_lib_dir ${loader_bin_dir}/${loader_bin_to_lib} ABSOLUTE)
    # A private directory outside the prefix (an absolute libdir elsewhere) is
    # mirrored under stage/ with the whole of both paths.
    string(FIND "${loader_lib_dir}/" "${PROJECT_BINARY_DIR}/" at)
    if(NOT at EQUAL 0)
        set(loader_bin_dir ${loader_tree}/stage${CMAKE_INSTALL_FULL_BINDIR})
        set(loader_lib_dir ${loader_tree}/stage${loader_private_libdir})
    endif()
    set_target_properties(quorvex PROPERTIES LIBRARY_OUTPUT_DIRECTORY $<1:${loader_lib_dir}>)
    set(loader_runpath "${loader_origin}/${loader_bin_to_lib}")
    if(NOT KRELVANE_RELOCATABLE)
        set(loader_installed_runpath "${loader_private_libdir}")
        list(APPEND loader_runpath "${loader_installed_runpath}")
    endif()
else()
    get_filename_component(loader_runpath "${Quorvex_LIBRARY}" DIRECTORY)
    # Found in the sysroot (CMAKE_SYSROOT, or a root of CMAKE_FIND_ROOT_PATH,
    # as a toolchain may give it instead), the library is where the target's
    # loader sees it without that root's path.
    foreach(root IN LISTS CMAKE_SYSROOT CMAKE_FIND_ROOT_PATH)
        if(NOT IS_ABSOLUTE "${root}")
            continue()
        endif()
        file(RELATIVE_PATH in_root "${root}" "${loader_runpath}")
        if(NOT in_root MATCHES "^\\.\\.(/|$)")
            set(loader_runpath "/${in_root}")
            break()
        endif()
    endforeach()
    loader_is_default_dir("${loader_runpath}" in_default_dir)
    if(in_default_dir)
        loader_warn_if_not_cached("${Quorvex_LIBRARY}")
        set(loader_runpath "")
    endif()
endif()

# Without a RUNPATH krelvane could not start.
if(loader_runpath AND (CMAKE_SKIP_RPATH OR CMAKE_SKIP_INSTALL_RPATH))
    message(FATAL_ERROR "krelvane needs the RUNPATH '${loader_runpath}' to find its data library: "
                        "build without CMAKE_SKIP_RPATH and CMAKE_SKIP_INSTALL_RPATH, or against a library "
                        "in a directory the loader searches by default.")
endif()

# An absolute RUNPATH element cannot hold the separator, and $ would start
# one of the loader's own tokens.
if(loader_installed_runpath MATCHES "[:$]" OR
   (NOT KRELVANE_BUNDLED_QUORVEX AND loader_runpath MATCHES "[:$]"))
    message(FATAL_ERROR "The data library's directory '${loader_installed_runpath}${loader_runpath}' "
                        "cannot be written as one RUNPATH element, as it holds ':' or '$'.")
endif()
if(loader_installed_runpath MATCHES "]==]" OR CMAKE_INSTALL_BINDIR MATCHES "]==]")
    message(FATAL_ERROR "The install directories '${loader_installed_runpath}' and '${CMAKE_INSTALL_BINDIR}' "
                        "may not hold ']==]', which the install script cannot be given.")
endif()

# Call after the install rule of `target`, an executable of the bin directory.
function(loader_path target)
    set_target_properties(${target} PROPERTIES
        # A generator expression keeps a multi-config generator from adding a
        # per-configuration directory below bin/, which the RUNPATH would not
        # reach; each configuration has a tree of its own instead.
        RUNTIME_OUTPUT_DIRECTORY $<1:${loader_bin_dir}>
        INSTALL_RPATH "${loader_runpath}"
        BUILD_WITH_INSTALL_RPATH ON
        # krelvane's own choice wins over a packager's CMAKE_INSTALL_RPATH_USE_LINK_PATH.
        INSTALL_RPATH_USE_LINK_PATH OFF)
    if(NOT loader_runpath)
        set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
    endif()
    if(loader_installed_runpath)
        # The installed copy keeps only the absolute directory. It is shorter
        # than what the build tree has, so it fits in place.
        set(loader_installed_binary ${CMAKE_INSTALL_BINDIR}/${target}${CMAKE_EXECUTABLE_SUFFIX})
        configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/scripts/installed-runpath.cmake.in
            ${PROJECT_BINARY_DIR}/installed-runpath-${target}.cmake @ONLY)
        install(SCRIPT ${PROJECT_BINARY_DIR}/installed-runpath-${target}.cmake COMPONENT Runtime)
    endif()
endfunction()
