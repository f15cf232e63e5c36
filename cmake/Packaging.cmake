# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Binary packages with CPack (PACKAGING.md, "Packages"), from a Release build:
#
#   cpack -G TGZ     a tarball of what `cmake --install` installs
#   cpack -G DEB     a Debian package: the components Runtime and Debian,
#                    dependencies from dpkg-shlibdeps, stripped binaries
#
# and the source tarball of exactly what git has at HEAD, refused for a tree
# with changes not committed (CPack's own source package, which would take
# whatever lies in the checkout, is not offered):
#
#   cmake --build <build> --target dist
#
# KRELVANE_PACKAGE_MAINTAINER names whoever builds the packages, as Debian's
# Maintainer field and the changelog's signature have it; the copyright
# file's Upstream-Contact stays the project's own.
set(KRELVANE_UPSTREAM_CONTACT "The krelvane authors <krelvane-authors@users.noreply.invalid>")
set(KRELVANE_PACKAGE_MAINTAINER "${KRELVANE_UPSTREAM_CONTACT}"
    CACHE STRING "Maintainer of the binary packages, as \"Name <address>\"")
if(NOT KRELVANE_PACKAGE_MAINTAINER MATCHES "^[^<>,\n]*[^ <>,\n] <[^ <>,@\n]+@[^ <>,@\n]+>$")
    message(FATAL_ERROR "KRELVANE_PACKAGE_MAINTAINER is '${KRELVANE_PACKAGE_MAINTAINER}': give it as "
                        "\"Name <address>\" on one line, a name without '<', '>' or ',', and one address")
endif()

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
# Entries owned by root, from CMake 4.3; before it, by whoever runs cpack.
if(CMAKE_VERSION VERSION_GREATER_EQUAL 4.3)
    set(CPACK_ARCHIVE_UID 0)
    set(CPACK_ARCHIVE_GID 0)
endif()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(DebianFiles)

# Read by cpack for each generator: which components it packs, and what it
# refuses to pack.
set(CPACK_KRELVANE_BUNDLED_QUORVEX ${KRELVANE_BUNDLED_QUORVEX})
set(CPACK_KRELVANE_CROSSCOMPILING ${CMAKE_CROSSCOMPILING})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/CPackPerGenerator.cmake)

include(CPack)
file(REMOVE ${PROJECT_BINARY_DIR}/CPackSourceConfig.cmake)

# The source tarball (cmake/scripts/dist.cmake). Its entries carry the
# commit's time, so it is reproducible as it is.
add_custom_target(dist
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${PROJECT_SOURCE_DIR} -DOUTPUT_DIR=${PROJECT_BINARY_DIR}
            -DNAME=${PROJECT_NAME} -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_LIST_DIR}/scripts/dist.cmake
    VERBATIM)
