# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Run by the uninstall target (build/uninstall.cmake sets build_folder,
# record, pending and done, and defines uninstall_paths_read). Removes each
# file of the recorded install, then each folder it created, with rmdir, so
# that a folder that is not empty stays. Exits non-zero whenever it removes
# less than it set out to.
if(NOT EXISTS "${record}")
    if(EXISTS "${pending}")
        message(FATAL_ERROR "Nothing removed: the last install from ${build_folder} did not complete, "
                            "so which files it left is not known")
    elseif(EXISTS "${done}")
        message(STATUS "Nothing to uninstall: the last install from ${build_folder} is already uninstalled")
        return()
    endif()
    message(FATAL_ERROR "Nothing to uninstall: no install from ${build_folder} is recorded")
endif()
include("${record}")

# The install's own DESTDIR is used; another one given now is refused.
set(given "$ENV{DESTDIR}")
if(NOT given STREQUAL "" AND NOT given STREQUAL record_destdir_given)
    get_filename_component(given_absolute "${given}" ABSOLUTE)
    if(NOT given_absolute STREQUAL record_destdir)
        message(FATAL_ERROR "Nothing removed: the last install from ${build_folder} went to "
                            "DESTDIR='${record_destdir}', not DESTDIR='${given}'")
    endif()
endif()

uninstall_paths_read(file files)
uninstall_paths_read(file_real_folder real_folders)
uninstall_paths_read(created_folder folders)
uninstall_paths_read(created_real real_paths)

set(shortfall 0)
set(removed 0)
foreach(file real_folder IN ZIP_LISTS files real_folders)
    get_filename_component(folder "${file}" DIRECTORY)
    file(REAL_PATH "${folder}" now)
    if(NOT now STREQUAL real_folder)
        message(STATUS "Left in place: ${file}: its folder is now ${now}, not ${real_folder} as at install")
        math(EXPR shortfall "${shortfall} + 1")
    elseif(IS_SYMLINK "${file}" OR EXISTS "${file}")
        message(STATUS "Removing: ${file}")
        file(REMOVE "${file}")
        if(IS_SYMLINK "${file}" OR EXISTS "${file}")
            message(STATUS "Cannot remove: ${file}")
            math(EXPR shortfall "${shortfall} + 1")
        else()
            math(EXPR removed "${removed} + 1")
        endif()
    else()
        message(STATUS "Already gone: ${file}")
    endif()
endforeach()

# Deepest first, so that a created folder inside another goes before it.
set(order "${folders}")
list(SORT order ORDER DESCENDING)
foreach(folder IN LISTS order)
    list(FIND folders "${folder}" at)
    list(GET real_paths ${at} real_path)
    if(IS_SYMLINK "${folder}" OR NOT IS_DIRECTORY "${folder}")
        continue()
    endif()
    file(REAL_PATH "${folder}" now)
    if(NOT now STREQUAL real_path)
        message(STATUS "Left in place: ${folder}: it is now ${now}, not ${real_path} as at install")
        continue()
    endif()
    # rmdir removes a folder only when it is empty.
    execute_process(COMMAND rmdir "${folder}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE why)
    if(status EQUAL 0)
        message(STATUS "Removed empty folder: ${folder}")
    else()
        string(STRIP "${why}" why)
        message(STATUS "Kept folder: ${why}")
    endif()
endforeach()

list(LENGTH files count)
if(shortfall GREATER 0)
    message(FATAL_ERROR "Removed ${removed} of the ${count} files installed; ${shortfall} left in place. "
                        "The record is kept, so uninstall can be run again.")
endif()
file(RENAME "${record}" "${done}")
message(STATUS "Uninstalled: ${removed} of the ${count} files installed were there and are removed")
