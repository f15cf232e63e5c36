# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The uninstall target. It removes exactly the files of the last install from
# this build folder that completed, whichever component it installed, under
# the DESTDIR that install used; then the folders that install created, each
# only if it is empty.
#
# Include before any install rule. Every install then runs two rules of its
# own, whatever the component:
#  - first: drops the record of the previous install and notes which of the
#    install folders do not exist yet (install_pending.cmake);
#  - last (deferred to the end of the top-level CMakeLists): writes the
#    record, install_record.cmake, from the files this install wrote.
# An install that fails in between leaves only the pending note, and
# uninstall then removes nothing. cpack's staging installs, under its
# _CPack_Packages folder, leave both alone.
#
# UNINSTALL_FOLDERS: the install folders, relative to the prefix or absolute.
include_guard(GLOBAL)

set(UNINSTALL_RECORD ${PROJECT_BINARY_DIR}/install_record.cmake)
set(UNINSTALL_PENDING ${PROJECT_BINARY_DIR}/install_pending.cmake)
set(UNINSTALL_DONE ${PROJECT_BINARY_DIR}/install_uninstalled.cmake)

# What both rules share: the install's root and whether cpack is staging.
# A relative DESTDIR is taken, as file(INSTALL) takes it, from the folder the
# install runs in, which is what script mode's current source folder is.
set(uninstall_prologue [==[
    set(uninstall_destdir_given "$ENV{DESTDIR}")
    set(uninstall_destdir "")
    if(NOT uninstall_destdir_given STREQUAL "")
        get_filename_component(uninstall_destdir "${uninstall_destdir_given}" ABSOLUTE)
    endif()
    set(uninstall_staging OFF)
    if("${uninstall_destdir}${CMAKE_INSTALL_PREFIX}/" MATCHES "/_CPack_Packages/")
        set(uninstall_staging ON)
    endif()
]==])

# Writes `count` paths of the list `paths` as <name>_<i> into the script text `out`.
set(uninstall_write_paths [===[
    function(uninstall_paths_text name paths out)
        list(LENGTH paths count)
        set(text "set(${name}_count ${count})\n")
        set(i 0)
        foreach(path IN LISTS paths)
            string(APPEND text "set(${name}_${i} [==[${path}]==])\n")
            math(EXPR i "${i} + 1")
        endforeach()
        set(${out} "${text}" PARENT_SCOPE)
    endfunction()
    function(uninstall_paths_read name out)
        set(paths "")
        if(${name}_count GREATER 0)
            math(EXPR last "${${name}_count} - 1")
            foreach(i RANGE ${last})
                list(APPEND paths "${${name}_${i}}")
            endforeach()
        endif()
        set(${out} "${paths}" PARENT_SCOPE)
    endfunction()
]===])

install(CODE "${uninstall_prologue}${uninstall_write_paths}
    set(uninstall_folders [==[${UNINSTALL_FOLDERS}]==])
    if(NOT uninstall_staging)
        # Folders of earlier installs from here that are still there stay ours.
        set(created \"\")
        foreach(earlier [==[${UNINSTALL_RECORD}]==] [==[${UNINSTALL_PENDING}]==])
            if(EXISTS \"\${earlier}\")
                include(\"\${earlier}\")
                uninstall_paths_read(created_folder earlier_created)
                list(APPEND created \"\${earlier_created}\")
            endif()
        endforeach()
        file(REMOVE [==[${UNINSTALL_RECORD}]==] [==[${UNINSTALL_DONE}]==])
        foreach(folder IN LISTS uninstall_folders)
            get_filename_component(folder \"\${folder}\" ABSOLUTE BASE_DIR \"\${CMAKE_INSTALL_PREFIX}\")
            set(folder \"\${uninstall_destdir}\${folder}\")
            while(NOT EXISTS \"\${folder}\" AND NOT IS_SYMLINK \"\${folder}\")
                list(APPEND created \"\${folder}\")
                get_filename_component(folder \"\${folder}\" DIRECTORY)
            endwhile()
        endforeach()
        list(REMOVE_DUPLICATES created)
        uninstall_paths_text(created_folder \"\${created}\" text)
        file(WRITE [==[${UNINSTALL_PENDING}]==] \"\${text}\")
    endif()
" ALL_COMPONENTS)

function(uninstall_record_completed_install)
    install(CODE "${uninstall_prologue}${uninstall_write_paths}
    if(NOT uninstall_staging)
        include([==[${UNINSTALL_PENDING}]==])
        uninstall_paths_read(created_folder created)
        set(files \"\")
        set(real_folders \"\")
        foreach(file IN LISTS CMAKE_INSTALL_MANIFEST_FILES)
            get_filename_component(file \"\${file}\" ABSOLUTE)
            set(file \"\${uninstall_destdir}\${file}\")
            get_filename_component(folder \"\${file}\" DIRECTORY)
            file(REAL_PATH \"\${folder}\" real_folder)
            list(APPEND files \"\${file}\")
            list(APPEND real_folders \"\${real_folder}\")
        endforeach()
        # Only the created folders that hold something this install wrote.
        set(folders \"\")
        set(real_paths \"\")
        foreach(folder IN LISTS created)
            foreach(file IN LISTS files)
                string(FIND \"\${file}\" \"\${folder}/\" at)
                if(at EQUAL 0)
                    file(REAL_PATH \"\${folder}\" real_folder)
                    list(APPEND folders \"\${folder}\")
                    list(APPEND real_paths \"\${real_folder}\")
                    break()
                endif()
            endforeach()
        endforeach()
        uninstall_paths_text(file \"\${files}\" file_text)
        uninstall_paths_text(file_real_folder \"\${real_folders}\" file_real_text)
        uninstall_paths_text(created_folder \"\${folders}\" folder_text)
        uninstall_paths_text(created_real \"\${real_paths}\" folder_real_text)
        file(WRITE [==[${UNINSTALL_RECORD}]==]
            \"set(record_destdir [==[\${uninstall_destdir}]==])\\n\"
            \"set(record_destdir_given [==[\${uninstall_destdir_given}]==])\\n\"
            \"\${file_text}\${file_real_text}\${folder_text}\${folder_real_text}\")
        file(REMOVE [==[${UNINSTALL_PENDING}]==])
    endif()
" ALL_COMPONENTS)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL uninstall_record_completed_install)

file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/uninstall.cmake CONTENT
    "${uninstall_write_paths}
set(build_folder [==[${PROJECT_BINARY_DIR}]==])
set(record [==[${UNINSTALL_RECORD}]==])
set(pending [==[${UNINSTALL_PENDING}]==])
set(done [==[${UNINSTALL_DONE}]==])
include([==[${CMAKE_CURRENT_LIST_DIR}/scripts/uninstall.cmake]==])
" @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
    COMMENT "Removing what the last install from this build folder installed" VERBATIM)
