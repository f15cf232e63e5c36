# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Read by cpack for each generator, before it packs.
include(${CMAKE_CURRENT_LIST_DIR}/PrivateUmask.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/SourceDateEpoch.cmake)

# CMake's install reads CMAKE_INSTALL_MODE from the environment, and any
# other mode than a copy would stage links into the build tree, which
# cpack would pack as the package's files.
if(NOT "$ENV{CMAKE_INSTALL_MODE}" MATCHES "^(COPY)?$")
    message(FATAL_ERROR "cpack packs copies of the files, and CMAKE_INSTALL_MODE is '$ENV{CMAKE_INSTALL_MODE}' "
                        "in the environment: unset it, or set it to COPY")
endif()

# CPack finds the files it packs with globs over its staging tree, under the
# directory it packs in: there, a '[', ']', '*' or '?' in the path makes it
# pack nothing, or files from elsewhere, and still say "generated". (The
# build directory's own path is checked at configure.)
if(CPACK_PACKAGE_DIRECTORY MATCHES "[][*?]")
    message(FATAL_ERROR "cpack cannot pack in '${CPACK_PACKAGE_DIRECTORY}', whose path holds one of "
                        "[ ] * ?: pack in a directory whose path holds none (cpack -B DIR)")
endif()

# The .deb holds the program and the Debian component (cmake/DebianFiles.cmake)
# in place of the Documentation component, for the prefix /usr whatever the
# build's own, staged with DESTDIR, so that an absolute install directory
# lands inside it too. It is for the machine that builds it: a cross build
# is refused here, and binaries of another pointer size once they are
# staged (cmake/scripts/debian-architecture.cmake). The tarball holds what
# `cmake --install` installs; as it is unpacked anywhere, an absolute
# install directory is refused.
if(CPACK_GENERATOR STREQUAL "DEB")
    if(CPACK_KRELVANE_CROSSCOMPILING)
        message(FATAL_ERROR "cpack makes a .deb for the machine that builds it, and this build cross-compiles: "
                            "build a package for another architecture with dpkg-buildpackage")
    endif()
    set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/scripts/debian-architecture.cmake)
    set(CPACK_SET_DESTDIR ON)
    set(CPACK_INSTALL_PREFIX /usr)
    list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${build_dir};krelvane;Runtime;/" "${build_dir};krelvane;Debian;/")
    if(NOT CPACK_KRELVANE_BUNDLED_QUORVEX)
        message(WARNING "This build links an installed data library, which no Debian package installs: "
                        "the package cannot name it in its Depends line.")
    endif()
else()
    set(CPACK_ERROR_ON_ABSOLUTE_INSTALL_DESTINATION ON)
endif()
