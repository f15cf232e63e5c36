# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# An uninstall target: removes exactly the files that the last install from
# this build folder listed in install_manifest.txt, under the same $DESTDIR,
# and then those of krelvane's install folders that this install created and
# that are now empty. Nothing else is removed.
#
# Include before any install rule: the first rule records which install
# folders do not exist yet, and the DESTDIR the install goes to (cpack stages
# its packages through an install of its own, under a DESTDIR of its own).

set(uninstall_folders ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
if(KRELVANE_PRIVATE_LIBDIR)
    list(APPEND uninstall_folders ${KRELVANE_PRIVATE_LIBDIR})
endif()
set(UNINSTALL_RECORD ${PROJECT_BINARY_DIR}/install_record.cmake)

install(CODE "
    set(created \"\")
    foreach(folder ${uninstall_folders})
        get_filename_component(folder \"\${folder}\" ABSOLUTE BASE_DIR \"\${CMAKE_INSTALL_PREFIX}\")
        while(NOT EXISTS \"\$ENV{DESTDIR}\${folder}\")
            list(APPEND created \"\${folder}\")
            get_filename_component(parent \"\${folder}\" DIRECTORY)
            if(parent STREQUAL folder)
                break()
            endif()
            set(folder \"\${parent}\")
        endwhile()
    endforeach()
    list(REMOVE_DUPLICATES created)
    file(WRITE \"${UNINSTALL_RECORD}\"
        \"set(installed_destdir [==[\$ENV{DESTDIR}]==])\\nset(created_folders [==[\${created}]==])\\n\")
" COMPONENT Runtime)

configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${PROJECT_BINARY_DIR}/uninstall.cmake @ONLY)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall.cmake
    COMMENT "Removing what the last install from this build folder installed")
