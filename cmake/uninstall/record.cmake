# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The record of the last install from a build directory, which the install
# rules write and the uninstall target reads: install-record.txt, one entry a
# line, every path in hexadecimal with an "x" in front:
#
#   state pending|installed|unrecorded|uninstalled
#   destdir <DESTDIR made absolute> <DESTDIR as given>
#   file <path> <its directory's real path at install>
#   directory <path of a directory the install created> <its real path>
#   reason <why the install is not recorded>
#
# A CMake list splits at ';' and nests at '[', so paths are held as
# hexadecimal wherever they go into a list, and turned back into bytes only
# where they are used.
set(uninstall_record "${uninstall_build_dir}/install-record.txt")

function(uninstall_hex text out)
    string(HEX "${text}" hex)
    set(${out} "x${hex}" PARENT_SCOPE)
endfunction()

function(uninstall_unhex hex out)
    string(LENGTH "${hex}" length)
    set(text "")
    set(at 1)
    while(at LESS length)
        string(SUBSTRING "${hex}" ${at} 2 byte)
        math(EXPR code "0x${byte}")
        string(ASCII ${code} char)
        string(APPEND text "${char}")
        math(EXPR at "${at} + 2")
    endwhile()
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Sets uninstall_state ("" with no record), uninstall_destdir,
# uninstall_destdir_given and uninstall_reason; and the hexadecimal lists
# uninstall_files, uninstall_file_dirs, uninstall_dirs and uninstall_dir_reals.
macro(uninstall_read_record)
    set(uninstall_state "")
    foreach(name destdir destdir_given reason files file_dirs dirs dir_reals)
        set(uninstall_${name} "")
    endforeach()
    if(EXISTS "${uninstall_record}")
        file(STRINGS "${uninstall_record}" uninstall_lines)
        foreach(uninstall_line IN LISTS uninstall_lines)
            string(REPLACE " " ";" uninstall_words "${uninstall_line}")
            list(POP_FRONT uninstall_words uninstall_kind uninstall_first uninstall_second)
            if(uninstall_kind STREQUAL "state")
                set(uninstall_state "${uninstall_first}")
            elseif(uninstall_kind STREQUAL "destdir")
                uninstall_unhex("${uninstall_first}" uninstall_destdir)
                uninstall_unhex("${uninstall_second}" uninstall_destdir_given)
            elseif(uninstall_kind STREQUAL "reason")
                uninstall_unhex("${uninstall_first}" uninstall_reason)
            elseif(uninstall_kind STREQUAL "file")
                list(APPEND uninstall_files "${uninstall_first}")
                list(APPEND uninstall_file_dirs "${uninstall_second}")
            elseif(uninstall_kind STREQUAL "directory")
                list(APPEND uninstall_dirs "${uninstall_first}")
                list(APPEND uninstall_dir_reals "${uninstall_second}")
            endif()
        endforeach()
    endif()
endmacro()

# uninstall_write_record(STATE): writes STATE and the entries that the
# variables uninstall_read_record sets hold in the caller.
function(uninstall_write_record state)
    set(text "state ${state}\n")
    if(state STREQUAL "unrecorded")
        uninstall_hex("${uninstall_reason}" reason)
        string(APPEND text "reason ${reason}\n")
    else()
        uninstall_hex("${uninstall_destdir}" destdir)
        uninstall_hex("${uninstall_destdir_given}" given)
        string(APPEND text "destdir ${destdir} ${given}\n")
        foreach(file dir IN ZIP_LISTS uninstall_files uninstall_file_dirs)
            string(APPEND text "file ${file} ${dir}\n")
        endforeach()
        foreach(dir real IN ZIP_LISTS uninstall_dirs uninstall_dir_reals)
            string(APPEND text "directory ${dir} ${real}\n")
        endforeach()
    endif()
    file(WRITE "${uninstall_record}" "${text}")
endfunction()

# uninstall_holds_a_file(DIR FILES OUT [EXISTING]): OUT is ON when one of
# FILES (a hexadecimal list) lies under DIR; with EXISTING, one that is still
# there.
function(uninstall_holds_a_file dir files out)
    set(holds OFF)
    foreach(file_hex IN LISTS files)
        uninstall_unhex("${file_hex}" file)
        string(FIND "${file}" "${dir}/" at)
        if(at EQUAL 0 AND (ARGC LESS 4 OR EXISTS "${file}" OR IS_SYMLINK "${file}"))
            set(holds ON)
            break()
        endif()
    endforeach()
    set(${out} ${holds} PARENT_SCOPE)
endfunction()

# uninstall_real_path(PATH OUT): PATH's real path, in hexadecimal.
function(uninstall_real_path path out)
    file(REAL_PATH "${path}" real)
    uninstall_hex("${real}" hex)
    set(${out} "${hex}" PARENT_SCOPE)
endfunction()

# Where an install puts its files: sets uninstall_destdir (DESTDIR made
# absolute as file(INSTALL) takes it, from the directory the install runs
# in, which is script mode's current source directory), uninstall_destdir_given,
# and the hexadecimal list uninstall_known_dirs of the install directories,
# absolute, without the DESTDIR, as CMake lists the files it installs.
macro(uninstall_install_root)
    set(uninstall_destdir_given "$ENV{DESTDIR}")
    set(uninstall_destdir "")
    if(NOT uninstall_destdir_given STREQUAL "")
        get_filename_component(uninstall_destdir "${uninstall_destdir_given}" ABSOLUTE)
    endif()
    get_filename_component(uninstall_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
    set(uninstall_known_dirs "")
    foreach(uninstall_dir IN LISTS uninstall_directories)
        get_filename_component(uninstall_dir "${uninstall_dir}" ABSOLUTE BASE_DIR "${uninstall_prefix}")
        uninstall_hex("${uninstall_dir}" uninstall_dir)
        list(APPEND uninstall_known_dirs "${uninstall_dir}")
    endforeach()
endmacro()
