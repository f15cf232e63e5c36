# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The directories this system's dynamic loader searches without a RUNPATH, in
# the cache variable KRELVANE_LOADER_DEFAULT_DIRS, and
# loader_is_default_dir(<dir> <out>), and loader_warn_if_not_cached(<library>).
#
# They are the directories the loader's configuration lists, read from ldconfig
# (glibc lists its built-in trusted directories there too), and on the BSDs the
# built-in /lib and /usr/lib. The linker's own search list is not taken: it
# holds directories, such as /usr/lib64 on Debian, that the loader never
# searches. When the list cannot be read (cross-compiling, or ldconfig
# failing), configuration says so, and the library's directory is then kept in
# the RUNPATH, unless the list is given by hand.
include_guard(GLOBAL)

function(loader_probe_default_dirs out)
    set(${out} "" PARENT_SCOPE)
    if(CMAKE_SYSTEM_NAME MATCHES "BSD|DragonFly")
        set(builtin /lib /usr/lib)
    endif()
    if(CMAKE_CROSSCOMPILING)
        message(WARNING "Cross-compiling: the target's loader directories are taken as '${builtin}'; "
                        "set KRELVANE_LOADER_DEFAULT_DIRS to say otherwise")
        set(${out} "${builtin}" PARENT_SCOPE)
        return()
    endif()
    find_program(KRELVANE_LDCONFIG ldconfig PATHS /sbin /usr/sbin)
    mark_as_advanced(KRELVANE_LDCONFIG)
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # glibc: each directory it would cache, as "<directory>: (from ...)".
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
        message(WARNING "Cannot read the loader's default directories (${probe}: ${status} ${errors}); "
                        "an installed data library's directory stays in krelvane's RUNPATH")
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
        "Directories the dynamic loader searches by default; a library there needs no RUNPATH")
endif()

function(loader_is_default_dir dir out)
    foreach(default IN LISTS KRELVANE_LOADER_DEFAULT_DIRS)
        if(NOT CMAKE_CROSSCOMPILING) # else both are paths of the target
            get_filename_component(dir "${dir}" REALPATH)
            get_filename_component(default "${default}" REALPATH)
        endif()
        if(dir STREQUAL default)
            set(${out} ON PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} OFF PARENT_SCOPE)
endfunction()

# glibc's loader finds a library in a directory of its configuration only
# through its cache: warn when the cache does not list `library` yet.
function(loader_warn_if_not_cached library)
    if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux" OR CMAKE_CROSSCOMPILING OR NOT KRELVANE_LDCONFIG)
        return()
    endif()
    get_filename_component(dir "${library}" DIRECTORY)
    get_filename_component(dir "${dir}" REALPATH)
    get_filename_component(name "${library}" NAME_WE)
    execute_process(COMMAND ${KRELVANE_LDCONFIG} -p OUTPUT_VARIABLE cache ERROR_QUIET RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        return()
    endif()
    string(REGEX MATCHALL "=> [^\n]*/${name}\\.so[^\n/]*" cached "${cache}")
    foreach(entry IN LISTS cached)
        string(REGEX REPLACE "^=> (.*)/[^/]*$" "\\1" cached_dir "${entry}")
        get_filename_component(cached_dir "${cached_dir}" REALPATH)
        if(cached_dir STREQUAL dir)
            return()
        endif()
    endforeach()
    message(WARNING "The loader's cache does not list ${library} yet, so krelvane, which has no "
                    "RUNPATH to ${dir}, may not start: run ldconfig.")
endfunction()
