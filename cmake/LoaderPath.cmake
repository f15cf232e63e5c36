# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# loader_path(<target>): how krelvane's loader finds the data library, the
# same in the build directory and installed. CMake writes the RUNPATH from
# the directories krelvane links from (INSTALL_RPATH_USE_LINK_PATH), and the
# build tree's binary gets it too (BUILD_WITH_INSTALL_RPATH). CMake leaves
# out the directories it counts as implicit (the loader's own, /usr/lib64
# included) and any inside the source or build tree, and writes one found in
# CMAKE_SYSROOT as the target sees it. With the stand-in linked in there is
# no such directory, so no RUNPATH.
include_guard(GLOBAL)

# A RUNPATH element cannot hold the separator, and $ would start one of the loader's tokens.
if(NOT KRELVANE_BUNDLED_QUORVEX AND Quorvex_LIBRARY MATCHES "[:$].*/")
    message(FATAL_ERROR "The data library's directory, in '${Quorvex_LIBRARY}', holds ':' or '$', "
                        "and so cannot be written as one RUNPATH element.")
endif()

function(loader_path target)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH_USE_LINK_PATH ON BUILD_WITH_INSTALL_RPATH ON)
endfunction()
