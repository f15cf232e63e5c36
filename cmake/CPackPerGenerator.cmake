# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Read by cpack for each generator, before it packs.
include(${CMAKE_CURRENT_LIST_DIR}/PrivateUmask.cmake)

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
# lands inside it too. The tarball holds what `cmake --install` installs; as
# it is unpacked anywhere, an absolute install directory is refused.
if(CPACK_GENERATOR STREQUAL "DEB")
    if(NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
        message(FATAL_ERROR "No Debian architecture is known for this build's binaries (from the compiler's "
                            "-print-multiarch and dpkg-architecture): cpack makes no .deb that could be "
                            "labelled with another one. Set CPACK_DEBIAN_PACKAGE_ARCHITECTURE at configure.")
    endif()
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
