# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The first rule of every install: marks the record pending, with the
# directories this install may create. They are each install directory and
# parent of one that does not exist yet, and each that an earlier install
# from here created and that still holds a file it installed; one made
# again by the user since is the user's.
if(DEFINED ENV{KRELVANE_CPACK_STAGING})
    return() # cpack's staging install (cpack-project-config.cmake says so)
endif()

# A user who cannot write the build directory still installs; the install
# is then not recorded. (A failed file(WRITE) would end the install.)
execute_process(COMMAND ${CMAKE_COMMAND} -E touch "${uninstall_record}.before"
    RESULT_VARIABLE uninstall_unwritable OUTPUT_QUIET ERROR_QUIET)
if(NOT uninstall_unwritable EQUAL 0)
    message(NOTICE "Warning: this install is not recorded, so the uninstall target will not remove it: "
                   "${uninstall_build_dir} cannot be written")
    return()
endif()
# The record as it was, for an install that turns out to install nothing.
file(REMOVE "${uninstall_record}.before")
if(EXISTS "${uninstall_record}")
    file(COPY_FILE "${uninstall_record}" "${uninstall_record}.before")
endif()

uninstall_read_record()
set(created "")
foreach(dir_hex IN LISTS uninstall_dirs)
    uninstall_unhex("${dir_hex}" dir)
    if(uninstall_state STREQUAL "pending")
        set(holds_ours ON) # a failed install: which files it wrote is not known
    else()
        uninstall_holds_a_file("${dir}" "${uninstall_files}" holds_ours EXISTING)
    endif()
    if(holds_ours AND IS_DIRECTORY "${dir}")
        list(APPEND created "${dir_hex}")
    endif()
endforeach()

uninstall_install_root()
foreach(dir_hex IN LISTS uninstall_known_dirs)
    uninstall_unhex("${dir_hex}" dir)
    set(dir "${uninstall_destdir}${dir}")
    while(NOT EXISTS "${dir}" AND NOT IS_SYMLINK "${dir}")
        uninstall_hex("${dir}" dir_hex)
        list(APPEND created "${dir_hex}")
        get_filename_component(dir "${dir}" DIRECTORY)
    endwhile()
endforeach()

list(REMOVE_DUPLICATES created)
set(uninstall_files "")
set(uninstall_file_dirs "")
set(uninstall_dirs "${created}")
set(uninstall_dir_reals "")
foreach(dir IN LISTS created)
    list(APPEND uninstall_dir_reals x) # known once the install has made it
endforeach()
uninstall_write_record(pending)
