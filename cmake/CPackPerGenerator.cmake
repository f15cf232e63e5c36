# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Read by cpack for each generator, before it packs.

# CPack finds the files it packs with globs over its staging tree, under the
# directory it packs in: there, a '[', ']', '*' or '?' in the path makes it
# pack nothing, or files from elsewhere, and still say "generated".
if(CPACK_PACKAGE_DIRECTORY MATCHES "[][*?]")
    message(FATAL_ERROR "cpack cannot pack in '${CPACK_PACKAGE_DIRECTORY}', whose path holds one of "
                        "[ ] * ?: run it in a directory whose path holds none (cpack -B DIR)")
endif()

# The .deb holds the program and the Debian component (cmake/DebianFiles.cmake)
# in place of the Documentation component; the tarball, what `cmake --install`
# installs.
if(CPACK_GENERATOR STREQUAL "DEB")
    list(GET CPACK_INSTALL_CMAKE_PROJECTS 0 build_dir)
    set(CPACK_INSTALL_CMAKE_PROJECTS "${build_dir};krelvane;Runtime;/" "${build_dir};krelvane;Debian;/")
    if(NOT CPACK_KRELVANE_BUNDLED_QUORVEX)
        message(WARNING "This build links an installed data library, which no Debian package installs: "
                        "the package cannot name it in its Depends line.")
    endif()
endif()
