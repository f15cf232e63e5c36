# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The last rule of every install: records each file it wrote with the real
# path of its directory, and the directories it created that hold one of
# them. Where a path cannot be recorded byte for byte, or a file lies outside
# the install directories, the install is marked unrecorded instead, with the
# reason, and says so in one line; the install itself goes on.
if(DEFINED ENV{KRELVANE_CPACK_STAGING} OR NOT uninstall_unwritable EQUAL 0)
    return()
endif()
# An install that installed nothing (a component with no files) leaves the
# record of the install before it.
if("${CMAKE_INSTALL_MANIFEST_FILES}" STREQUAL "")
    file(REMOVE "${uninstall_record}")
    if(EXISTS "${uninstall_record}.before")
        file(RENAME "${uninstall_record}.before" "${uninstall_record}")
    endif()
    return()
endif()

uninstall_read_record()
set(created "${uninstall_dirs}")
uninstall_install_root()

set(reason "")
foreach(dir_hex IN LISTS uninstall_known_dirs)
    uninstall_unhex("${dir_hex}" dir)
    set(dir "${uninstall_destdir}${dir}")
    if(dir MATCHES "[;\n]")
        set(reason "the install directory '${dir}' holds a ';' or a newline")
    endif()
endforeach()

# CMake's install_manifest.txt is written only after this rule, a cpack run
# rewrites it with its staging paths, and a failed install leaves the one
# before; so the files are taken here from the list CMake writes it from.
# It is split at each ';' by hand, as a list would not split it after an
# unmatched '[' or ']'; no install directory holds a ';'.
set(uninstall_files "")
set(uninstall_file_dirs "")
set(rest "${CMAKE_INSTALL_MANIFEST_FILES}")
while(NOT rest STREQUAL "" AND reason STREQUAL "")
    string(FIND "${rest}" ";" at)
    if(at EQUAL -1)
        set(file "${rest}")
        set(rest "")
    else()
        string(SUBSTRING "${rest}" 0 ${at} file)
        math(EXPR at "${at} + 1")
        string(SUBSTRING "${rest}" ${at} -1 rest)
    endif()
    get_filename_component(file "${file}" ABSOLUTE)
    set(file "${uninstall_destdir}${file}")
    set(known OFF)
    foreach(dir_hex IN LISTS uninstall_known_dirs)
        uninstall_unhex("${dir_hex}" dir)
        string(FIND "${file}" "${uninstall_destdir}${dir}/" at)
        if(at EQUAL 0)
            set(known ON)
        endif()
    endforeach()
    if(NOT known)
        set(reason "'${file}' lies outside the install directories")
    endif()
    get_filename_component(file_dir "${file}" DIRECTORY)
    uninstall_hex("${file}" file_hex)
    uninstall_real_path("${file_dir}" real_hex)
    list(APPEND uninstall_files "${file_hex}")
    list(APPEND uninstall_file_dirs "${real_hex}")
endwhile()

if(NOT reason STREQUAL "")
    set(uninstall_reason "${reason}")
    uninstall_write_record(unrecorded)
    file(REMOVE "${uninstall_record}.before")
    message(NOTICE "Warning: this install is not recorded, so the uninstall target will not run: ${reason}")
    return()
endif()

# Only the created directories that hold something this install wrote.
set(uninstall_dirs "")
set(uninstall_dir_reals "")
foreach(dir_hex IN LISTS created)
    uninstall_unhex("${dir_hex}" dir)
    uninstall_holds_a_file("${dir}" "${uninstall_files}" holds)
    if(holds)
        uninstall_real_path("${dir}" real_hex)
        list(APPEND uninstall_dirs "${dir_hex}")
        list(APPEND uninstall_dir_reals "${real_hex}")
    endif()
endforeach()
uninstall_write_record(installed)
file(REMOVE "${uninstall_record}.before")
