# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What `cmake --install` puts on a system, by component:
#
#   Runtime        bin/krelvane
#   Documentation  share/man/man1/krelvane.1, share/doc/krelvane/LICENSE
#
# Files get install()'s own fixed modes, readable by all; the directories an
# install makes follow the umask (cmake/PrivateUmask.cmake). The Debian
# package's own files are in cmake/DebianFiles.cmake.

install(TARGETS krelvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)

# The manual page names the version it documents.
configure_file(man/krelvane.1 man/krelvane.1 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/man/krelvane.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
    COMPONENT Documentation)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Documentation)
