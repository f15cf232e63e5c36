# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Under a multi-config generator (this build, BUILD): `cmake --build` and
# `cmake --install` with no configuration build and install Release, whose
# program deletes a data file; Debug, which CMake does not optimise, builds
# under the build's -Werror with no fortified call, as it gets no
# _FORTIFY_SOURCE (glibc warns of one without optimisation); in a hardened
# build (HARDENED), RelWithDebInfo and MinSizeRel, which CMake optimises,
# have fortified calls.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()
need_program(READELF readelf "the Debug program's calls")
run(out "${CMAKE_COMMAND}" --build "${BUILD}" --target krelvane)
run(out "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${SCRATCH}/prefix")
expect_deletes("${SCRATCH}/prefix/bin/krelvane" "${SCRATCH}/sample")
run(out "${CMAKE_COMMAND}" --build "${BUILD}" --config Debug --target krelvane)
run(symbols "${READELF}" --dyn-syms -W "${BUILD}/bin/Debug/krelvane")
if(symbols MATCHES " __[a-z0-9_]+_chk[@ \n]")
    message(FATAL_ERROR "The Debug krelvane has fortified calls:\n${symbols}")
endif()
set(optimised RelWithDebInfo MinSizeRel)
if(NOT HARDENED)
    set(optimised "")
endif()
foreach(config IN LISTS optimised)
    run(out "${CMAKE_COMMAND}" --build "${BUILD}" --config ${config} --target krelvane)
    run(symbols "${READELF}" --dyn-syms -W "${BUILD}/bin/${config}/krelvane")
    if(NOT symbols MATCHES " __[a-z0-9_]+_chk[@ \n]")
        message(FATAL_ERROR "The ${config} krelvane has no fortified call:\n${symbols}")
    endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
