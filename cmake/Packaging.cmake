# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Binary packages with CPack, from a Release build:
#
#   cpack -G TGZ     a tarball of the installed tree
#   cpack -G DEB     a Debian package: dependencies from dpkg-shlibdeps,
#                    stripped binaries, the manual page gzipped, and
#                    /usr/share/doc/krelvane/copyright and changelog.gz
#
# and the source tarball of exactly the tracked files, from git (CPack's
# own source package is not made):
#
#   cmake --build <build> --target dist
#
# KRELVANE_PACKAGE_MAINTAINER names whoever builds the packages.

set(KRELVANE_PACKAGE_MAINTAINER "The krelvane authors <krelvane-authors@users.noreply.invalid>"
    CACHE STRING "Maintainer of the binary packages, as \"Name <address>\"")

set(CPACK_PACKAGE_NAME krelvane)
set(CPACK_PACKAGE_VENDOR "The krelvane authors")
set(CPACK_PACKAGE_CONTACT "${KRELVANE_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delete one Quorvex data file")
set(CPACK_PACKAGE_DESCRIPTION [[
krelvane deletes one Quorvex data file through the Quorvex data library's
own delete call, with the library's default access properties. It keeps the
library's automatic error report quiet around that call, prints at most one
message a run on standard error (nothing with -f), and exits 0 when the
storage was deleted and 1 otherwise.]])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A bundled stand-in is found through krelvane's RUNPATH inside the package.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# Turns the staged tree into what a Debian package must hold.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts/cpack-stage-deb.cmake)
set(CPACK_KRELVANE_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_KRELVANE_MANDIR ${CMAKE_INSTALL_MANDIR})

# The dates inside the packages, read when cpack runs (cmake/SourceDate.cmake),
# and a warning where a Debian package cannot say what it needs.
set(CPACK_KRELVANE_SOURCE_DIR ${PROJECT_SOURCE_DIR})
set(CPACK_KRELVANE_BUNDLED_QUORVEX ${KRELVANE_BUNDLED_QUORVEX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/scripts/cpack-project-config.cmake)

include(CPack)
# The one source tarball is the dist target's, below: CPack's own source
# package, which would take whatever lies in the checkout, is not offered.
file(REMOVE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)

# The source tarball: exactly what git tracks at HEAD, with its dates; git is
# looked for when the target is built.
set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DPREFIX=${dist_name}
            -DARCHIVE=${PROJECT_BINARY_DIR}/${dist_name}.tar.gz
            -P ${CMAKE_CURRENT_LIST_DIR}/scripts/dist.cmake
    VERBATIM)
