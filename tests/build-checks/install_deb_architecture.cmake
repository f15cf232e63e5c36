# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSOURCE_DIR=<source> -DSCRATCH=<dir> -P install_deb_architecture.cmake
#
# The .deb is labelled with its binaries' architecture: a tree configured
# with -m32 (where the compiler can build for it) names i386, and where no
# Debian architecture can be found for them, cpack -G DEB refuses before
# packing.
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)

# configured(<dir> <cmake argument>...): sets configured_result and the architecture the tree gives its .deb.
function(configured dir)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -DBUILD_TESTING=OFF ${ARGN}
        RESULT_VARIABLE configured_result OUTPUT_QUIET ERROR_QUIET)
    set(line "")
    if(configured_result EQUAL 0)
        file(STRINGS ${dir}/CPackConfig.cmake line REGEX "CPACK_DEBIAN_PACKAGE_ARCHITECTURE")
    endif()
    set(configured_result ${configured_result} PARENT_SCOPE)
    set(architecture "${line}" PARENT_SCOPE)
endfunction()

# -m32 given as the flags, and in CXX after the compiler (CMake's CMAKE_CXX_COMPILER_ARG1).
configured(${SCRATCH}/m32 -DCMAKE_CXX_FLAGS=-m32 -DCMAKE_EXE_LINKER_FLAGS=-m32)
if(configured_result EQUAL 0)
    expect("-m32: the .deb is i386, not '${architecture}'" architecture MATCHES "\"i386\"")
    set(ENV{CXX} "c++ -m32")
    configured(${SCRATCH}/m32-cxx)
    unset(ENV{CXX})
    expect("CXX='c++ -m32': the .deb is i386, not '${architecture}'" architecture MATCHES "\"i386\"")
else()
    message(STATUS "The compiler cannot build with -m32 here: that case is left out")
endif()

configured(${SCRATCH}/none -DKRELVANE_DPKG_ARCHITECTURE=/bin/false)
expect("no Debian architecture: configured" configured_result EQUAL 0)
run_under_umask(022 cpack --config ${SCRATCH}/none/CPackConfig.cmake -G DEB -B ${SCRATCH}/none/packed)
expect("no Debian architecture: cpack -G DEB refuses" NOT run_result EQUAL 0)
expect("no Debian architecture: and says why" run_error MATCHES "No Debian architecture is known")
file(GLOB debs ${SCRATCH}/none/packed/*.deb)
list(LENGTH debs debs)
expect("no Debian architecture: no .deb" debs EQUAL 0)
