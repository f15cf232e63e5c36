# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Run by CPack on the staged tree, before it is packed. For a Debian package:
# gzips the manual pages (gzip -9n, no name or time inside), and puts the
# licence in the place and form Debian expects, /usr/share/doc/<package>/
# copyright, beside a changelog.gz. For every generator: the directories,
# which CMake creates under the umask, and the files written here are
# readable by all.
set(readable_by_all OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
function(readable_by_all_directories root)
    file(GLOB_RECURSE paths LIST_DIRECTORIES true "${root}/*")
    foreach(path IN LISTS root paths)
        if(IS_DIRECTORY "${path}" AND NOT IS_SYMLINK "${path}")
            file(CHMOD "${path}" PERMISSIONS ${readable_by_all} OWNER_EXECUTE GROUP_EXECUTE WORLD_EXECUTE)
        endif()
    endforeach()
endfunction()
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    readable_by_all_directories("${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
    return()
endif()

find_program(GZIP gzip REQUIRED)
function(gzip_in_place file)
    execute_process(COMMAND ${GZIP} -9nf "${file}" RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "cannot gzip ${file}")
    endif()
endfunction()

file(GLOB_RECURSE pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_KRELVANE_MANDIR}/man*/*.[1-9]")
foreach(page IN LISTS pages)
    gzip_in_place("${page}")
endforeach()

file(GLOB_RECURSE licences "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/${CPACK_KRELVANE_DOCDIR}/LICENSE")
foreach(licence IN LISTS licences)
    get_filename_component(docdir "${licence}" DIRECTORY)

    # The machine-readable copyright format, with the licence text as its body.
    file(READ "${licence}" text)
    string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${text}")
    set(holder "${CMAKE_MATCH_1}")
    string(REGEX REPLACE "^BSD 2-Clause License\n\n[^\n]*\n\n" "" text "${text}")
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REGEX REPLACE "\n\n" "\n.\n" text "${text}")
    string(REGEX REPLACE "\n" "\n " text "${text}")
    file(WRITE "${docdir}/copyright"
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
        "Upstream-Name: ${CPACK_PACKAGE_NAME}\n"
        "Upstream-Contact: ${CPACK_PACKAGE_CONTACT}\n"
        "\n"
        "Files: *\n"
        "Copyright: ${holder}\n"
        "License: BSD-2-Clause\n"
        " ${text}\n")
    file(REMOVE "${licence}")

    # SOURCE_DATE_EPOCH, when set, dates the entry, so the package is reproducible.
    string(TIMESTAMP date "%a, %d %b %Y %H:%M:%S +0000" UTC)
    file(WRITE "${docdir}/changelog"
        "${CPACK_PACKAGE_NAME} (${CPACK_PACKAGE_VERSION}) unstable; urgency=medium\n\n"
        "  * Release ${CPACK_PACKAGE_VERSION}.\n\n"
        " -- ${CPACK_PACKAGE_CONTACT}  ${date}\n")
    gzip_in_place("${docdir}/changelog")
    file(CHMOD "${docdir}/copyright" "${docdir}/changelog.gz" PERMISSIONS ${readable_by_all})
endforeach()
readable_by_all_directories("${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
