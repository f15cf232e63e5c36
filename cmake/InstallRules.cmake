# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What `cmake --install` puts on a system, by component:
#
#   Runtime        bin/krelvane
#   Documentation  share/man/man1/krelvane.1, share/doc/krelvane/LICENSE
#
# Files and the directories an install creates are readable by all, whatever
# the umask. The Debian package's own files are in cmake/DebianFiles.cmake.
include(InstallModes)
install_modes(${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR} share/doc/krelvane)

install(TARGETS krelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

# The manual page names the version it documents.
configure_file(man/krelvane.1 man/krelvane.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/krelvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT Documentation)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Documentation)
