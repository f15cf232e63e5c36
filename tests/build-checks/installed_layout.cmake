# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What `cmake --install` of this build (BUILD, configuration CONFIG) puts
# where, in a scratch prefix (PREFIX) that the check makes for itself.
#
# STEP=install empties PREFIX and installs into it (the fixture's setup).
# STEP=check: exactly krelvane's three files, where BINDIR, MANDIR and
# DOCDIR say, with install()'s own modes (whatever the installer's umask:
# directories follow it, files do not); the manual page carries the
# version; with the stand-in linked in (BUNDLED), the program has no
# RUNPATH, and it deletes a data file from where it was installed, and
# refuses a text file, and so it does copied elsewhere (a fresh directory
# under OUTSIDE) and run by an ordinary user.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

if(STEP STREQUAL "install")
    file(REMOVE_RECURSE "${PREFIX}")
    unset(ENV{DESTDIR})  # a packager's, left in the environment, would move it all
    run(out "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" --config "${CONFIG}")
    return()
endif()

foreach(dir IN ITEMS BINDIR MANDIR DOCDIR)
    if(IS_ABSOLUTE "${${dir}}")
        skip_check("CMAKE_INSTALL_${dir} is absolute (${${dir}}), so the install is not all in the prefix")
    endif()
endforeach()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
set(expected "${BINDIR}/krelvane" "${MANDIR}/man1/krelvane.1" "${DOCDIR}/LICENSE")
list(SORT expected)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " installed "  ${installed}")
    string(REPLACE ";" "\n  " expected "  ${expected}")
    message(FATAL_ERROR "The install into ${PREFIX} holds:\n${installed}\nexpected exactly:\n${expected}")
endif()

expect_mode("the installed program" "${PREFIX}/${BINDIR}/krelvane" 0755)
expect_mode("the installed manual page" "${PREFIX}/${MANDIR}/man1/krelvane.1" 0644)
expect_mode("the installed licence" "${PREFIX}/${DOCDIR}/LICENSE" 0644)

file(STRINGS "${PREFIX}/${MANDIR}/man1/krelvane.1" placeholders REGEX "@[A-Za-z_]+@")
if(placeholders)
    message(FATAL_ERROR "The installed manual page was not configured: ${placeholders}")
endif()

if(BUNDLED)
    need_program(READELF readelf "the installed program's RUNPATH")
    expect_runpath("${PREFIX}/${BINDIR}/krelvane" "")
endif()
expect_deletes("${PREFIX}/${BINDIR}/krelvane" "${PREFIX}-sample")
expect_refuses("${PREFIX}/${BINDIR}/krelvane" "${PREFIX}-sample")
run(elsewhere mktemp -d "${OUTSIDE}/krelvane-installed-layout.XXXXXX")
string(STRIP "${elsewhere}" elsewhere)
run(out chmod 0755 "${elsewhere}")
file(COPY "${PREFIX}/${BINDIR}/krelvane" DESTINATION "${elsewhere}")
expect_deletes("${elsewhere}/krelvane" "${elsewhere}/sample" AS_USER)
expect_refuses("${elsewhere}/krelvane" "${elsewhere}/sample" AS_USER)
file(REMOVE_RECURSE "${elsewhere}")
