# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The folders this system's dynamic loader searches without a RUNPATH, in
# the cache variable KRELVANE_LOADER_DEFAULT_DIRS, and
# loader_is_default_dir(<dir> <out>).
#
# They are the folders the loader's configuration lists, read from ldconfig
# (glibc lists its built-in trusted folders there too), and on the BSDs the
# built-in /lib and /usr/lib. The linker's own search list is not taken: it
# holds folders, such as /usr/lib64 on Debian, that the loader never
# searches. When the list cannot be read (cross-compiling, or ldconfig
# failing), configuration says so, and the library's folder is then kept in
# the RUNPATH, unless the list is given by hand.
include_guard(GLOBAL)

function(loader_probe_default_dirs out)
    set(${out} "" PARENT_SCOPE)
    if(CMAKE_SYSTEM_NAME MATCHES "BSD|DragonFly")
        set(builtin /lib /usr/lib)
    endif()
    if(CMAKE_CROSSCOMPILING)
        message(WARNING "Cross-compiling: the target's loader folders are taken as '${builtin}'; "
                        "set KRELVANE_LOADER_DEFAULT_DIRS to say otherwise")
        set(${out} "${builtin}" PARENT_SCOPE)
        return()
    endif()
    find_program(KRELVANE_LDCONFIG ldconfig PATHS /sbin /usr/sbin)
    mark_as_advanced(KRELVANE_LDCONFIG)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # glibc: each folder it would cache, as "<folder>: (from ...)".
        set(probe ${KRELVANE_LDCONFIG} -v -N -X)
        set(pattern "(^|\n)(/[^\n:]*):")
    else()
        # The BSDs: "search directories: /lib:/usr/lib:...".
        set(probe ${KRELVANE_LDCONFIG} -r)
        set(pattern "search directories: ([^\n]*)")
    endif()
    set(status "no ldconfig found")
    if(KRELVANE_LDCONFIG)
        execute_process(COMMAND ${probe} OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
    endif()
    if(NOT status STREQUAL "0")
        message(WARNING "Cannot read the loader's default folders (${probe}: ${status} ${errors}); "
                        "an installed data library's folder stays in krelvane's RUNPATH")
        set(${out} "${builtin}" PARENT_SCOPE)
        return()
    endif()
    string(REGEX MATCHALL "${pattern}" found "${listing}")
    set(dirs ${builtin})
    foreach(entry IN LISTS found)
        string(REGEX REPLACE "^\n|:$|^search directories: " "" entry "${entry}")
        string(REPLACE ":" ";" entry "${entry}")
        list(APPEND dirs ${entry})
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
