# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# krelvane against the stand-in installed as a library, as against a real
# one, in a prefix the loader does not search (under SCRATCH).
#
# STEP=stand-in: quorvex/ built on its own and installed into
#   SCRATCH/prefix (the fixture's setup).
# STEP=soname: the installed library's SONAME is its major version, the
#   loader's name for it is a link to the library file, and it loads no C++
#   runtime.
# STEP=package: a plain configure (KRELVANE_SYSTEM_QUORVEX=AUTO), given the
#   prefix in CMAKE_PREFIX_PATH, finds the library's CMake package and
#   links it.
# STEP=pkg-config: the same with the prefix's CMake package removed,
#   given only PKG_CONFIG_PATH: found through pkg-config.
# STEP=files: the same with its pkg-config file removed too, given only
#   Quorvex_ROOT: found by its header and library file.
# The last two search none of the system's directories, where a data
# library may be installed with a package of its own.
# STEP=remove: SCRATCH removed (the fixture's cleanup).
# In each of the last three, krelvane loads the library by its SONAME, its
# RUNPATH (built and installed) is the library's directory, and it deletes a
# data file.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(prefix "${SCRATCH}/prefix")
set(libdir "${prefix}/lib")

# SCRATCH is outside the trees, in a shared directory such as /tmp, at a name
# others can foresee: it is made afresh, private, and the check fails if
# another made it first. Only a SCRATCH that this build made, as MADE (a file
# in the build tree) records, is removed: removing another's would walk a
# tree that they can change during the walk.
if(STEP STREQUAL "stand-in" OR STEP STREQUAL "remove")
    if(EXISTS "${MADE}")
        file(REMOVE_RECURSE "${SCRATCH}")
        file(REMOVE "${MADE}")
    endif()
    if(STEP STREQUAL "remove")
        return()
    endif()
    run(out mkdir -m 700 "${SCRATCH}")
    file(WRITE "${MADE}" "${SCRATCH}\n")
    configure_tree("${SOURCE_DIR}/quorvex" "${SCRATCH}/stand-in" "-DCMAKE_INSTALL_PREFIX=${prefix}"
        -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_TESTING=OFF)
    build_tree("${SCRATCH}/stand-in" quorvex)
    run(out "${CMAKE_COMMAND}" --install "${SCRATCH}/stand-in" --config "${CONFIG}")
    return()
endif()

need_program(READELF readelf "the installed library's dynamic section")
file(GLOB library_file "${libdir}/libquorvex.so.*.*.*")
list(LENGTH library_file files)
if(NOT files EQUAL 1 OR NOT library_file MATCHES "/libquorvex\\.so\\.([0-9]+)\\.[0-9]+\\.[0-9]+$")
    message(FATAL_ERROR "No single libquorvex.so.MAJOR.MINOR.PATCH in ${libdir}: '${library_file}'")
endif()
set(soname "libquorvex.so.${CMAKE_MATCH_1}")

if(STEP STREQUAL "soname")
    dynamic_entries(actual SONAME "${library_file}")
    if(NOT actual STREQUAL soname)
        message(FATAL_ERROR "${library_file}: SONAME is '${actual}', expected its major version, '${soname}'")
    endif()
    file(REAL_PATH "${libdir}/${soname}" target)
    if(NOT target STREQUAL library_file)
        message(FATAL_ERROR "${libdir}/${soname} is not a link to ${library_file}")
    endif()
    dynamic_entries(needed NEEDED "${library_file}")
    set(runtime "${needed}")
    list(FILTER runtime INCLUDE REGEX "${cxx_runtime_needed}")
    if(runtime)
        message(FATAL_ERROR "${library_file} loads a C++ runtime: ${needed}")
    endif()
    message(STATUS "${library_file}: SONAME ${actual}; loads ${needed}")
    return()
endif()

set(tree "${SCRATCH}/${STEP}")
unset(ENV{CMAKE_PREFIX_PATH})
unset(ENV{PKG_CONFIG_PATH})
if(STEP STREQUAL "package")
    set(expected_by package)
    set(expected_library "${library_file}")
    set(options "-DCMAKE_PREFIX_PATH=${prefix}")
elseif(STEP STREQUAL "pkg-config" OR STEP STREQUAL "files")
    set(bare "${SCRATCH}/${STEP}-prefix")
    file(REMOVE_RECURSE "${bare}")
    file(COPY "${prefix}/" DESTINATION "${bare}")
    file(REMOVE_RECURSE "${bare}/lib/cmake")
    set(expected_library "${bare}/lib/libquorvex.so")
    set(libdir "${bare}/lib")
    # No search of the system's own directories, so that a data library
    # installed on this machine, with a CMake package, does not answer first.
    set(options -DCMAKE_FIND_USE_CMAKE_SYSTEM_PATH=OFF -DCMAKE_FIND_USE_SYSTEM_ENVIRONMENT_PATH=OFF)
    if(STEP STREQUAL "pkg-config")
        need_program(PKG_CONFIG pkg-config "finding the library through pkg-config")
        set(ENV{PKG_CONFIG_PATH} "${bare}/lib/pkgconfig")
        set(expected_by pkg-config)
        list(APPEND options "-DPKG_CONFIG_EXECUTABLE=${PKG_CONFIG}")
    else()
        file(REMOVE_RECURSE "${bare}/lib/pkgconfig")
        set(expected_by files)
        list(APPEND options "-DQuorvex_ROOT=${bare}")
    endif()
else()
    message(FATAL_ERROR "No step '${STEP}'")
endif()

configure_tree("${SOURCE_DIR}" "${tree}/build" -DBUILD_TESTING=OFF "-DCMAKE_INSTALL_PREFIX=${tree}/installed"
    -DKRELVANE_SYSTEM_QUORVEX=AUTO ${options})
cache_value(found_by "${tree}/build" KRELVANE_QUORVEX_FOUND_BY)
cache_value(found "${tree}/build" KRELVANE_QUORVEX_LIBRARY)
if(NOT found_by STREQUAL expected_by OR NOT found STREQUAL expected_library)
    message(FATAL_ERROR "A plain configure chose the data library '${found}' (found by ${found_by}); "
                        "expected the installed ${expected_library}, found by ${expected_by}")
endif()
build_tree("${tree}/build" krelvane)
tree_program(program "${tree}/build")
run(out "${CMAKE_COMMAND}" --install "${tree}/build" --config "${CONFIG}")
foreach(built IN ITEMS "${program}" "${tree}/installed/bin/krelvane")
    dynamic_entries(needed NEEDED "${built}")
    if(NOT soname IN_LIST needed)
        message(FATAL_ERROR "${built} does not load ${soname}: it loads ${needed}")
    endif()
    expect_runpath("${built}" "${libdir}")
    expect_deletes("${built}" "${tree}/sample")
endforeach()
message(STATUS "found by ${found_by}: ${found}; krelvane loads ${soname} from ${libdir}")
file(REMOVE_RECURSE "${tree}" "${bare}")
