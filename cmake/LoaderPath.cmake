# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Where krelvane's loader finds the data library, built and installed:
# loader_path(<target>) gives an executable of the bin folder its RUNPATH.
#
#  - bundled stand-in, KRELVANE_RELOCATABLE ON (the default): relative to
#    the binary ($ORIGIN, @loader_path on Apple), so the prefix can move;
#  - bundled stand-in, KRELVANE_RELOCATABLE OFF: the absolute private
#    folder, as glibc expands $ORIGIN only through /proc;
#  - installed library in a folder the loader searches by default: none;
#  - installed library elsewhere: that library's folder.
#
# The build tree has the layout of an install (bin/, and the stand-in in
# <libdir>/krelvane/), so a binary is linked once with its final RUNPATH and
# installed unchanged: nothing is padded for a rewrite, and no build
# folder's path is left in it. With KRELVANE_RELOCATABLE OFF the build tree
# has $ORIGIN first and then the absolute folder, and install keeps only the
# absolute folder.
include_guard(GLOBAL)
include(LoaderDefaultDirs)

option(KRELVANE_RELOCATABLE "Find the bundled stand-in relative to krelvane ($ORIGIN); OFF: by its absolute folder" ON)

if(APPLE)
    set(loader_origin "@loader_path")
else()
    set(loader_origin "\$ORIGIN")
endif()
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)

set(loader_bin_dir ${PROJECT_BINARY_DIR}/bin)
if(KRELVANE_BUNDLED_QUORVEX)
    get_filename_component(loader_private_libdir ${KRELVANE_PRIVATE_LIBDIR} ABSOLUTE
        BASE_DIR ${CMAKE_INSTALL_PREFIX})
    file(RELATIVE_PATH loader_bin_to_lib ${CMAKE_INSTALL_FULL_BINDIR} ${loader_private_libdir})
    get_filename_component(loader_lib_dir ${loader_bin_dir}/${loader_bin_to_lib} ABSOLUTE)
    # A private folder outside the prefix (an absolute libdir elsewhere) is
    # mirrored under stage/ with the whole of both paths.
    string(FIND "${loader_lib_dir}/" "${PROJECT_BINARY_DIR}/" at)
    if(NOT at EQUAL 0)
        set(loader_bin_dir ${PROJECT_BINARY_DIR}/stage${CMAKE_INSTALL_FULL_BINDIR})
        set(loader_lib_dir ${PROJECT_BINARY_DIR}/stage${loader_private_libdir})
    endif()
    set_target_properties(quorvex PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${loader_lib_dir})
    set(loader_runpath "${loader_origin}/${loader_bin_to_lib}")
    if(NOT KRELVANE_RELOCATABLE)
        set(loader_installed_runpath "${loader_private_libdir}")
        list(APPEND loader_runpath "${loader_installed_runpath}")
    endif()
else()
    get_filename_component(loader_runpath "${Quorvex_LIBRARY}" DIRECTORY)
    loader_is_default_dir("${loader_runpath}" in_default_dir)
    if(in_default_dir)
        set(loader_runpath "")
    endif()
endif()

# An absolute RUNPATH element cannot hold the separator, and $ would start
# one of the loader's own tokens.
if(loader_installed_runpath MATCHES "[:$]" OR
   (NOT KRELVANE_BUNDLED_QUORVEX AND loader_runpath MATCHES "[:$]"))
    message(FATAL_ERROR "The data library's folder '${loader_installed_runpath}${loader_runpath}' "
                        "cannot be written as one RUNPATH element, as it holds ':' or '$'.")
endif()

# Call after the install rule of `target`, an executable of the bin folder.
function(loader_path target)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY ${loader_bin_dir}
        INSTALL_RPATH "${loader_runpath}"
        BUILD_WITH_INSTALL_RPATH ON
        # krelvane's own choice wins over a packager's CMAKE_INSTALL_RPATH_USE_LINK_PATH.
        INSTALL_RPATH_USE_LINK_PATH OFF)
    if(NOT loader_runpath)
        set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
    endif()
    if(loader_installed_runpath)
        # The installed copy keeps only the absolute folder. It is shorter
        # than what the build tree has, so it fits in place.
        install(CODE "
            set(binary [==[${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:${target}>]==])
            if(NOT IS_ABSOLUTE \"\${binary}\")
                set(binary \"\${CMAKE_INSTALL_PREFIX}/\${binary}\")
            endif()
            file(RPATH_SET FILE \"\$ENV{DESTDIR}\${binary}\" NEW_RPATH [==[${loader_installed_runpath}]==])
        " COMPONENT Runtime)
    endif()
endfunction()
