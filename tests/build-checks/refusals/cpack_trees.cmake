# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSTEP=<step> -DSCRATCH=<dir> [-DBUILD_DIR=<build> -DCONFIG=<config>] -P cpack_trees.cmake
#
# What the cpack refusals need, and what is checked after them, in SCRATCH:
#   planted    SCRATCH made empty, and a sh in SCRATCH/planted that makes
#              the file SCRATCH/planted-sh-ran when it runs
#   cross      a cross build, configured and not built
#   i386       a tree without its tests, labelled with a 32-bit architecture
#              and built for 64-bit pointers
#   m32        a tree without its tests, with -m32 given for the one
#              configuration built (needs a compiler that can, and a
#              single-configuration generator)
#              (each of the two needs dpkg-architecture, which the refusal
#              of its .deb runs, before anything is packed)
#   host-arch  DEB_HOST_ARCH, as dpkg-buildpackage exports it, does not
#              relabel the .deb of BUILD_DIR
#   check      no refused cpack left a package, and none ran the planted sh
include(${CMAKE_CURRENT_LIST_DIR}/../common.cmake)
unset(ENV{CMAKE_INSTALL_MODE})
unset(ENV{SOURCE_DATE_EPOCH})

# built(<dir> <cmake argument>...): a tree without its tests, built.
function(built dir)
    configure_tree(${SOURCE_DIR} ${dir} -DBUILD_TESTING=OFF ${ARGN})
    build_tree(${dir})
endfunction()

if(STEP STREQUAL "planted")
    fresh_scratch()
    planted_sh(unused)
elseif(STEP STREQUAL "cross")
    configure_tree(${SOURCE_DIR} ${SCRATCH}/cross -DBUILD_TESTING=OFF -DCMAKE_SYSTEM_NAME=${CMAKE_HOST_SYSTEM_NAME})
elseif(STEP STREQUAL "i386")
    need_program(DPKG_ARCHITECTURE dpkg-architecture "the .deb's architecture (Debian package: dpkg-dev)")
    built(${SCRATCH}/i386-label -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=i386)
elseif(STEP STREQUAL "m32")
    if(MULTI_CONFIG)
        skip_check("a multi-config generator builds every configuration, so -m32 for one is not checked")
    endif()
    file(WRITE ${SCRATCH}/probe.cpp "int main() { return 0; }\n")
    execute_process(COMMAND ${CXX_COMPILER} -m32 ${SCRATCH}/probe.cpp -o ${SCRATCH}/probe
        RESULT_VARIABLE m32 OUTPUT_QUIET ERROR_QUIET)
    if(NOT m32 EQUAL 0)
        skip_check("the compiler cannot build with -m32 here (Debian package: g++-multilib)")
    endif()
    need_program(DPKG_ARCHITECTURE dpkg-architecture "the .deb's architecture (Debian package: dpkg-dev)")
    string(TOUPPER "${CONFIG}" config)
    built(${SCRATCH}/m32 "-DCMAKE_CXX_FLAGS_${config}=-O2 -m32" "-DCMAKE_EXE_LINKER_FLAGS_${config}=-m32")
elseif(STEP STREQUAL "host-arch")
    need_program(DPKG_SHLIBDEPS dpkg-shlibdeps "the .deb's architecture (Debian package: dpkg-dev)")
    need_program(FILE_PROGRAM file "the .deb's architecture")
    file(REMOVE_RECURSE ${SCRATCH}/host-arch)
    run_under_umask(022 ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=i386 DEB_HOST_ARCH_BITS=32
        cpack --config ${BUILD_DIR}/CPackConfig.cmake -C ${CONFIG} -G DEB -B ${SCRATCH}/host-arch)
    expect("DEB_HOST_ARCH=i386: packed" run_result EQUAL 0)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(GLOB debs RELATIVE ${SCRATCH}/host-arch ${SCRATCH}/host-arch/*.deb)
    expect("DEB_HOST_ARCH=i386: the .deb is for ${machine}, not '${debs}'" debs MATCHES "_${machine}\\.deb$")
elseif(STEP STREQUAL "check")
    if(NOT EXISTS ${SCRATCH}/planted/sh)
        skip_check("the set-up did not run, so there is nothing to look at")
    endif()
    file(GLOB packages ${SCRATCH}/refused/*/*.tar.gz ${SCRATCH}/refused/*/*.deb)
    expect("no package was left by a refused cpack: '${packages}'" "x${packages}" STREQUAL "x")
    expect("no cpack ran the sh first in PATH" NOT EXISTS ${SCRATCH}/planted-sh-ran)
else()
    message(FATAL_ERROR "STEP is '${STEP}'")
endif()
