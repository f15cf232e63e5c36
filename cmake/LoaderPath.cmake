# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# loader_path(<target>): how krelvane's loader finds the data library, the
# same in the build directory and the install.
#
# With the stand-in linked in there is nothing to find: no RUNPATH. Against
# an installed library, the RUNPATH is that library's directory, unless it is
# one of the directories the loader always searches, written once here:
# /lib and /usr/lib, and their multiarch subdirectories. Every other directory
# gets a RUNPATH (/usr/lib64, which Debian's loader does not search;
# /usr/local/lib, so that krelvane starts before ldconfig has run; /opt/...):
# a redundant RUNPATH costs the loader a few probes, a missing one is a
# program that does not start.
include_guard(GLOBAL)

set(loader_runpath "")
if(NOT KRELVANE_BUNDLED_QUORVEX)
    get_filename_component(loader_runpath "${Quorvex_LIBRARY}" DIRECTORY)
    # Found in the sysroot (CMAKE_SYSROOT, or a root of CMAKE_FIND_ROOT_PATH,
    # as a toolchain may give it instead), the library is where the target's
    # loader sees it without that root's path.
    foreach(root IN LISTS CMAKE_SYSROOT CMAKE_FIND_ROOT_PATH)
        if(IS_ABSOLUTE "${root}")
            file(RELATIVE_PATH in_root "${root}" "${loader_runpath}")
            if(NOT in_root MATCHES "^\\.\\.(/|$)")
                set(loader_runpath "/${in_root}")
                break()
            endif()
        endif()
    endforeach()

    set(loader_own_directories /lib /usr/lib)
    if(CMAKE_LIBRARY_ARCHITECTURE)
        list(APPEND loader_own_directories /lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE})
    endif()
    if(loader_runpath IN_LIST loader_own_directories)
        set(loader_runpath "")
    endif()

    # An element cannot hold the separator, and $ would start one of the
    # loader's own tokens.
    if(loader_runpath MATCHES "[:$]")
        message(FATAL_ERROR "The data library's directory '${loader_runpath}' cannot be written as one "
                            "RUNPATH element, as it holds ':' or '$'.")
    endif()
    if(loader_runpath AND (CMAKE_SKIP_RPATH OR CMAKE_SKIP_INSTALL_RPATH))
        message(FATAL_ERROR "krelvane needs the RUNPATH '${loader_runpath}' to find its data library: "
                            "build without CMAKE_SKIP_RPATH and CMAKE_SKIP_INSTALL_RPATH, or against a library "
                            "in a directory the loader always searches.")
    endif()
endif()

function(loader_path target)
    set_target_properties(${target} PROPERTIES
        INSTALL_RPATH "${loader_runpath}"
        BUILD_WITH_INSTALL_RPATH ON
        # krelvane's own choice wins over a packager's CMAKE_INSTALL_RPATH_USE_LINK_PATH.
        INSTALL_RPATH_USE_LINK_PATH OFF)
    if(NOT loader_runpath)
        set_target_properties(${target} PROPERTIES SKIP_BUILD_RPATH ON)
    endif()
endfunction()
