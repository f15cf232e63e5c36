# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Each configuration CMake optimises besides Release, RelWithDebInfo and
# MinSizeRel, hardens a build given no flags of its own as Release does: a
# tree of each (TREE/<config>), with this build's generator and compiler,
# passes the hardening check, fortified calls included.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(READELF readelf "how the builds are hardened")
foreach(variable IN ITEMS CXXFLAGS CPPFLAGS LDFLAGS)
    unset(ENV{${variable}})
endforeach()
foreach(config IN ITEMS RelWithDebInfo MinSizeRel)
    set(CONFIG ${config})
    configure_tree("${SOURCE_DIR}" "${TREE}/${config}" -DBUILD_TESTING=OFF "-DCMAKE_CONFIGURATION_TYPES=${config}")
    build_tree("${TREE}/${config}" krelvane)
    tree_program(program "${TREE}/${config}")
    run(out "${CMAKE_COMMAND}" "-DKRELVANE=${program}" -DHARDENED=ON -DOPTIMISED=ON
        -P "${CMAKE_CURRENT_LIST_DIR}/hardening.cmake")
    message(STATUS "${config}: ${out}")
endforeach()
file(REMOVE_RECURSE "${TREE}")
