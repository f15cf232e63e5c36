# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The stand-in installed on its own into system directories, in a private
# mount namespace whose overlays on /usr and /etc take every write, and
# krelvane built against it, with this build's generator and compiler (in
# TREE). CASE names the directory: a directory the loader always searches
# gives no RUNPATH, any other one a RUNPATH to it; krelvane must start and
# delete, built and installed, before ldconfig has run. In /usr/local and
# /usr/lib/<multiarch>, the installed-library checks then pass beside it.
#   multiarch: /usr/lib/<multiarch>, no RUNPATH.
#   link-path: /usr/lib, with a packager's CMAKE_INSTALL_RPATH_USE_LINK_PATH,
#     which does not put a RUNPATH back.
#   local: /usr/local/lib, not yet in ldconfig's cache: a RUNPATH to it.
#   lib64: /usr/lib64, which the linker searches on Debian and the loader
#     does not, but which CMake counts among the implicit directories and so
#     writes no RUNPATH for: krelvane built so does not start (PACKAGING.md).
# Afterwards the machine holds no file of the stand-in. Needs root.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_root("it installs the stand-in into the system's own directories, under overlays")
need_program(READELF readelf "krelvane's RUNPATH")
if(NOT INSIDE)
    run(layers mktemp -d "${OUTSIDE}/krelvane-system-library.XXXXXX")
    string(STRIP "${layers}" layers)
endif()
in_mount_namespace("${layers}" usr etc)
if(NOT INSIDE)
    file(GLOB left /usr/local/lib/libquorvex* /usr/lib/*/libquorvex* /usr/lib64/libquorvex* /usr/lib/libquorvex*)
    if(left)
        message(FATAL_ERROR "The stand-in was left in the system's directories: ${left}")
    endif()
    return()
endif()

set(start ON)
set(options "")
if(CASE STREQUAL "multiarch")
    run(multiarch "${CXX_COMPILER}" -print-multiarch)
    string(STRIP "${multiarch}" multiarch)
    set(prefix /usr)
    set(libdir "lib/${multiarch}")
    set(runpath "")
elseif(CASE STREQUAL "link-path")
    set(prefix /usr)
    set(libdir lib)
    set(runpath "")
    set(options -DCMAKE_INSTALL_RPATH_USE_LINK_PATH=YES)
elseif(CASE STREQUAL "local")
    set(prefix /usr/local)
    set(libdir lib)
    set(runpath /usr/local/lib)
elseif(CASE STREQUAL "lib64")
    set(prefix /usr)
    set(libdir lib64)
    set(runpath "")
    set(options -DQuorvex_DIR=/usr/lib64/cmake/Quorvex)
    set(start OFF)
else()
    message(FATAL_ERROR "No case '${CASE}'")
endif()

configure_tree("${SOURCE_DIR}/quorvex" "${TREE}/quorvex" "-DCMAKE_INSTALL_PREFIX=${prefix}"
    "-DCMAKE_INSTALL_LIBDIR=${libdir}" -DBUILD_TESTING=OFF)
build_tree("${TREE}/quorvex" quorvex)
run(out "${CMAKE_COMMAND}" --install "${TREE}/quorvex" --config "${CONFIG}")
configure_tree("${SOURCE_DIR}" "${TREE}/krelvane" -DKRELVANE_SYSTEM_QUORVEX=ON -DBUILD_TESTING=OFF ${options})
cache_value(found_by "${TREE}/krelvane" KRELVANE_QUORVEX_FOUND_BY)
cache_value(found "${TREE}/krelvane" KRELVANE_QUORVEX_LIBRARY)
if(NOT found_by STREQUAL "package" OR NOT found STREQUAL "${prefix}/${libdir}/libquorvex.so.1.0.0")
    message(FATAL_ERROR "krelvane chose the data library ${found}, found by ${found_by}; "
                        "expected ${prefix}/${libdir}/libquorvex.so.1.0.0, found by package")
endif()
build_tree("${TREE}/krelvane" krelvane)
tree_program(program "${TREE}/krelvane")
run(out "${CMAKE_COMMAND}" --install "${TREE}/krelvane" --config "${CONFIG}" --prefix "${TREE}/installed")
foreach(binary IN ITEMS "${program}" "${TREE}/installed/bin/krelvane")
    expect_runpath("${binary}" "${runpath}")
    if(start)
        expect_deletes("${binary}" "${TREE}/sample")
    endif()
endforeach()
message(STATUS "the stand-in in ${prefix}/${libdir}: RUNPATH '${runpath}'")

# With that library on the machine, a CMake package of its own among the
# system's, the checks of the stand-in installed elsewhere still find what
# they install themselves.
if(CASE STREQUAL "local" OR CASE STREQUAL "multiarch")
    foreach(step IN ITEMS stand-in package pkg-config files remove)
        run(out "${CMAKE_COMMAND}" "-DSOURCE_DIR=${SOURCE_DIR}" "-DGENERATOR=${GENERATOR}"
            "-DMAKE_PROGRAM=${MAKE_PROGRAM}" "-DCXX_COMPILER=${CXX_COMPILER}" "-DCONFIG=${CONFIG}"
            "-DMULTI_CONFIG=${MULTI_CONFIG}" "-DSCRATCH=${LAYERS}/installed-library" "-DMADE=${TREE}/installed-library-made"
            -DSTEP=${step} -P "${CMAKE_CURRENT_LIST_DIR}/installed_library.cmake")
        message(STATUS "with the stand-in in ${prefix}/${libdir}, installed_library STEP=${step}: passed")
    endforeach()
endif()
