# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DBUILD_DIR=<build> -DCONFIG=<config> -DSCRATCH=<dir> -P cpack_refusals.cmake
#
# cpack packs this build (BUILD_DIR) under umask 022 alone, and refuses,
# with its reason and leaving no package: any other umask, naming it; a
# CMAKE_INSTALL_MODE in the environment other than COPY; a SOURCE_DATE_EPOCH
# that is not a number of seconds. A .deb is for the machine that builds it,
# whatever DEB_HOST_ARCH says, and none is made where the binaries' pointer
# size is not that of its architecture, or of a cross build. No check runs
# a sh found through PATH.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()
unset(ENV{CMAKE_INSTALL_MODE})
unset(ENV{SOURCE_DATE_EPOCH})
planted_sh(planted_path)

# refused(<case> <mask> <config> <regex> <generators> [<env>...]): cpack of
# <config> (a CPackConfig.cmake) under umask <mask>, with those environment
# variables (NAME=VALUE) and the planted sh first in PATH, refuses for each
# generator, saying <regex>, however CMake wrapped its lines.
function(refused case mask config regex generators)
    foreach(generator IN LISTS generators)
        run_under_umask(${mask} ${CMAKE_COMMAND} -E env "${planted_path}" ${ARGN}
            cpack --config ${config} -C ${CONFIG} -G ${generator} -B ${SCRATCH}/refused)
        expect("${case}: cpack -G ${generator} refuses" NOT run_result EQUAL 0)
        expect_said("${case}: cpack -G ${generator}" "${regex}")
    endforeach()
endfunction()

set(build ${BUILD_DIR}/CPackConfig.cmake)
foreach(mask IN ITEMS 077 027 033 002 023 722)
    refused("umask ${mask}" ${mask} ${build} "packs under umask 022 alone, and this is umask ${mask}, which gives" "TGZ;DEB")
endforeach()
refused("CMAKE_INSTALL_MODE=ABS_SYMLINK" 022 ${build} "CMAKE_INSTALL_MODE is 'ABS_SYMLINK'" "TGZ;DEB"
    CMAKE_INSTALL_MODE=ABS_SYMLINK)
foreach(epoch IN ITEMS -1 1e9 "")
    refused("SOURCE_DATE_EPOCH='${epoch}'" 022 ${build} "SOURCE_DATE_EPOCH is '${epoch}'" "TGZ;DEB"
        "SOURCE_DATE_EPOCH=${epoch}")
endforeach()

# A cross build, configured and not built: cpack refuses before it stages.
configure_tree(${SOURCE_DIR} ${SCRATCH}/cross -DBUILD_TESTING=OFF -DCMAKE_SYSTEM_NAME=${CMAKE_HOST_SYSTEM_NAME})
refused("a cross build" 022 ${SCRATCH}/cross/CPackConfig.cmake "this build cross-compiles" DEB)

# built(<dir> <cmake argument>...): a tree without its tests, built.
function(built dir)
    configure_tree(${SOURCE_DIR} ${dir} -DBUILD_TESTING=OFF ${ARGN})
    build_tree(${dir})
endfunction()
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(FILE_PROGRAM file)
if(DPKG_SHLIBDEPS AND FILE_PROGRAM)
    # Labelled with a 32-bit architecture, built for 64-bit pointers: refused
    # once the files are staged.
    built(${SCRATCH}/i386-label -DCPACK_DEBIAN_PACKAGE_ARCHITECTURE=i386)
    refused("labelled i386, built for 64-bit" 022 ${SCRATCH}/i386-label/CPackConfig.cmake
        "the machine that builds it, i386, whose pointers are 32-bit, and usr/bin/krelvane is 64-bit" DEB)
    # -m32 given for the one configuration built, where the compiler can.
    file(WRITE ${SCRATCH}/probe.cpp "int main() { return 0; }\n")
    execute_process(COMMAND ${CXX_COMPILER} -m32 ${SCRATCH}/probe.cpp -o ${SCRATCH}/probe RESULT_VARIABLE m32)
    if(m32 EQUAL 0 AND NOT MULTI_CONFIG)
        string(TOUPPER "${CONFIG}" config)
        built(${SCRATCH}/m32-${config} "-DCMAKE_CXX_FLAGS_${config}=-O2 -m32" "-DCMAKE_EXE_LINKER_FLAGS_${config}=-m32")
        refused("-m32 in CMAKE_CXX_FLAGS_${config}" 022 ${SCRATCH}/m32-${config}/CPackConfig.cmake
            "whose pointers are 64-bit, and usr/bin/krelvane is 32-bit" DEB)
    else()
        message(STATUS "The compiler cannot build with -m32 here: that case is left out")
    endif()
    # DEB_HOST_ARCH, as dpkg-buildpackage exports it, does not relabel the .deb.
    run_under_umask(022 ${CMAKE_COMMAND} -E env DEB_HOST_ARCH=i386 DEB_HOST_ARCH_BITS=32
        cpack --config ${build} -C ${CONFIG} -G DEB -B ${SCRATCH}/host-arch)
    execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE machine OUTPUT_STRIP_TRAILING_WHITESPACE)
    file(GLOB debs RELATIVE ${SCRATCH}/host-arch ${SCRATCH}/host-arch/*.deb)
    expect("DEB_HOST_ARCH=i386: the .deb is for ${machine}, not '${debs}'" debs MATCHES "_${machine}\\.deb$")
else()
    message(STATUS "dpkg-shlibdeps or file is not installed: the .deb's architecture is left unchecked")
endif()

file(GLOB packages ${SCRATCH}/refused/*.tar.gz ${SCRATCH}/refused/*.deb)
expect("no package was left by a refused cpack: '${packages}'" "x${packages}" STREQUAL "x")
expect("no cpack ran the sh first in PATH" NOT EXISTS ${SCRATCH}/planted-sh-ran)
