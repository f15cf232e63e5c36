# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What a Debian package holds in place of the Documentation component: the
# manual page gzipped, /usr/share/doc/krelvane/copyright (the licence in the
# machine-readable format) and changelog.gz. They are made by the build and
# installed in the component Debian, which only the .deb takes: a plain
# `cmake --install` leaves it out (EXCLUDE_FROM_ALL), and
# `cmake --install BUILD --component Debian` installs it.
#
# The changelog is dated when cmake configures, by SOURCE_DATE_EPOCH where it
# is set. gzip -n stores no name or time, so the files are reproducible.
find_program(KRELVANE_GZIP gzip)
mark_as_advanced(KRELVANE_GZIP)
if(NOT KRELVANE_GZIP)
    message(STATUS "krelvane: gzip not found, so no Debian package can be made")
    return()
endif()
set(debian_dir ${PROJECT_BINARY_DIR}/debian)

file(READ LICENSE licence)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${licence}")
set(KRELVANE_COPYRIGHT_HOLDER "${CMAKE_MATCH_1}")
# The licence's body, after its title and copyright line, as one field:
# each line indented, and an empty line written as " .".
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" body "${licence}")
string(REGEX REPLACE "\n+$" "" body "${body}")
string(REPLACE "\n\n" "\n.\n" body "${body}")
string(REPLACE "\n" "\n " KRELVANE_LICENCE_BODY "${body}")
file(CONFIGURE OUTPUT ${debian_dir}/copyright @ONLY CONTENT [[
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: @CPACK_PACKAGE_NAME@
Upstream-Contact: @KRELVANE_UPSTREAM_CONTACT@

Files: *
Copyright: @KRELVANE_COPYRIGHT_HOLDER@
License: BSD-2-Clause
 @KRELVANE_LICENCE_BODY@
]])

string(TIMESTAMP KRELVANE_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
file(CONFIGURE OUTPUT ${debian_dir}/changelog @ONLY CONTENT [[
@CPACK_PACKAGE_NAME@ (@PROJECT_VERSION@) unstable; urgency=medium

  * Release @PROJECT_VERSION@.

 -- @CPACK_PACKAGE_CONTACT@  @KRELVANE_CHANGELOG_DATE@
]])

# gzip_copy(<source> <name>): <debian_dir>/<name>.gz, from <source>.
set(debian_gzipped "")
function(gzip_copy source name)
    add_custom_command(OUTPUT ${debian_dir}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E copy ${source} ${debian_dir}/gzip/${name}
        COMMAND ${KRELVANE_GZIP} -9nf ${debian_dir}/gzip/${name}
        COMMAND ${CMAKE_COMMAND} -E rename ${debian_dir}/gzip/${name}.gz ${debian_dir}/${name}.gz
        DEPENDS ${source} VERBATIM)
    set(debian_gzipped ${debian_gzipped} ${debian_dir}/${name}.gz PARENT_SCOPE)
endfunction()
gzip_copy(${PROJECT_BINARY_DIR}/man/krelvane.1 krelvane.1)
gzip_copy(${debian_dir}/changelog changelog)
add_custom_target(debian_files ALL DEPENDS ${debian_gzipped})

install(FILES ${debian_dir}/krelvane.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT Debian EXCLUDE_FROM_ALL)
install(FILES ${debian_dir}/copyright ${debian_dir}/changelog.gz DESTINATION share/doc/${CPACK_PACKAGE_NAME}
    COMPONENT Debian EXCLUDE_FROM_ALL)
