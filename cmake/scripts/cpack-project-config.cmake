# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Read by cpack for each generator, before it packs.
# The packages are dated by the last commit as it is now (cmake/SourceDate.cmake).
include(${CPACK_KRELVANE_SOURCE_DIR}/cmake/SourceDate.cmake)
source_date_epoch(${CPACK_KRELVANE_SOURCE_DIR} epoch)
git_of_checkout(${CPACK_KRELVANE_SOURCE_DIR} git)
if(epoch STREQUAL "" AND EXISTS "${CPACK_KRELVANE_SOURCE_DIR}/.git" AND NOT git)
    message(WARNING "git is not installed (Debian package: git), so the packages cannot be dated by the "
                    "last commit: they will carry the time they are made (or set SOURCE_DATE_EPOCH)")
elseif(epoch STREQUAL "")
    message(WARNING "No date for the packages (set SOURCE_DATE_EPOCH): they will carry the time they are made")
else()
    set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_KRELVANE_BUNDLED_QUORVEX)
    message(WARNING "This build links an installed data library, which no Debian package installs: "
                    "the package's Depends line will not name it, and lintian reports "
                    "custom-library-search-path where krelvane has a RUNPATH to it.")
endif()
# The install rules of cmake/Uninstall.cmake leave cpack's staging installs,
# which run after this, unrecorded.
set(ENV{KRELVANE_CPACK_STAGING} 1)
