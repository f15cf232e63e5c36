# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The stand-in's quorvex.pc is right when its install directories are
# absolute: inside the prefix (CASE=inside), and outside it with the .pc in
# a directory of the packager's choosing (CASE=outside, the BSD ports'
# libdata/pkgconfig). A program compiled and linked with nothing but what
# pkg-config gives deletes a data file. Built in SCRATCH.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(PKG_CONFIG pkg-config "quorvex.pc")

set(prefix "${SCRATCH}/prefix")
set(elsewhere "${SCRATCH}/elsewhere")
file(REMOVE_RECURSE "${SCRATCH}")
if(CASE STREQUAL "inside")
    set(dirs "-DCMAKE_INSTALL_LIBDIR=${prefix}/lib64" "-DCMAKE_INSTALL_INCLUDEDIR=${prefix}/include")
    set(expected_libdir "${prefix}/lib64")
else()
    set(dirs "-DCMAKE_INSTALL_LIBDIR=${elsewhere}/lib64" "-DCMAKE_INSTALL_INCLUDEDIR=${elsewhere}/include"
        -DQUORVEX_INSTALL_PKGCONFIGDIR=libdata/pkgconfig)
    set(expected_libdir "${elsewhere}/lib64")
endif()
configure_tree("${SOURCE_DIR}/quorvex" "${SCRATCH}/build" "-DCMAKE_INSTALL_PREFIX=${prefix}" -DBUILD_TESTING=OFF ${dirs})
build_tree("${SCRATCH}/build" quorvex)
run(out "${CMAKE_COMMAND}" --install "${SCRATCH}/build" --config "${CONFIG}")

file(GLOB_RECURSE pc "${SCRATCH}/prefix/*/quorvex.pc" "${SCRATCH}/elsewhere/*/quorvex.pc")
list(LENGTH pc count)
if(NOT count EQUAL 1)
    message(FATAL_ERROR "Not one quorvex.pc installed: '${pc}'")
endif()
file(READ "${pc}" pc_text)
message(STATUS "${pc}:\n${pc_text}")
get_filename_component(pcdir "${pc}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pcdir}")
unset(ENV{PKG_CONFIG_LIBDIR})
run(libdir "${PKG_CONFIG}" --variable=libdir quorvex)
run(flags "${PKG_CONFIG}" --cflags --libs quorvex)
string(STRIP "${libdir}" libdir)
file(REAL_PATH "${libdir}" libdir)
if(NOT libdir STREQUAL expected_libdir)
    message(FATAL_ERROR "quorvex.pc gives the library directory '${libdir}', expected '${expected_libdir}'")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")

file(WRITE "${SCRATCH}/uses_quorvex.cpp" [[
#include <quorvex.h>
int main(int argc, char **argv) { return argc == 2 && QVFdelete(argv[1], QVP_DEFAULT) >= 0 ? 0 : 1; }
]])
run(out "${CXX_COMPILER}" -o "${SCRATCH}/uses_quorvex" "${SCRATCH}/uses_quorvex.cpp" ${flags} "-Wl,-rpath,${libdir}")
expect_deletes("${SCRATCH}/uses_quorvex" "${SCRATCH}/sample")
file(REMOVE_RECURSE "${SCRATCH}")
