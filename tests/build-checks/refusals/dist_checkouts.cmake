# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSTEP=make|check -DSCRATCH=<dir> -P dist_checkouts.cmake
#
# make: in SCRATCH, what the dist refusals are given, each <case> with an
# output directory out-<case> that holds an earlier tarball of the version
# they pack (3.0.0): a directory that is no checkout (plain), one untracked
# inside another checkout (outer/inner), a checkout with nothing committed
# (empty) and one with an uncommitted change (dirty); and for dist_tarball.cmake,
# a clean checkout of version 3.0.0 (clean). check: each refused dist left no
# file, the earlier tarball included, and removes SCRATCH.
include(${CMAKE_CURRENT_LIST_DIR}/../common.cmake)
set(cases plain inner empty dirty)
if(STEP STREQUAL "check")
    if(NOT EXISTS ${SCRATCH}/clean)
        file(REMOVE_RECURSE "${SCRATCH}")
        skip_check("the checkouts' set-up did not run, so there is nothing to look at")
    endif()
    foreach(case IN LISTS cases)
        file(GLOB left ${SCRATCH}/out-${case}/*)
        expect("the refused dist of ${case} left no file: '${left}'" "x${left}" STREQUAL "x")
    endforeach()
    file(REMOVE_RECURSE "${SCRATCH}")
    return()
endif()
fresh_scratch() # first, so that without git the refusals find nothing to refuse, and skip
need_program(GIT git "dist, which packs a git checkout,")
set(git ${GIT} -c user.name=checks -c user.email=checks@invalid -c init.defaultBranch=main)
# checkout(<dir> <version> [COMMIT]): <dir> with a CMakeLists.txt of that
# version, a git checkout of its own, committed if asked.
function(checkout dir version)
    file(WRITE ${dir}/CMakeLists.txt "project(krelvane VERSION ${version} LANGUAGES CXX)\n")
    run(out ${git} init -q ${dir})
    if(ARGV2 STREQUAL "COMMIT")
        run(out ${git} -C ${dir} add CMakeLists.txt)
        run(out ${git} -C ${dir} commit -q -m "Version ${version}")
    endif()
endfunction()
file(WRITE ${SCRATCH}/plain/CMakeLists.txt "project(krelvane VERSION 1.0.0)\n")
checkout(${SCRATCH}/outer 1.0.0 COMMIT)
file(WRITE ${SCRATCH}/outer/inner/CMakeLists.txt "project(krelvane VERSION 1.0.0)\n")
checkout(${SCRATCH}/empty 1.0.0)
checkout(${SCRATCH}/dirty 1.0.0 COMMIT)
file(WRITE ${SCRATCH}/dirty/CMakeLists.txt "project(krelvane VERSION 2.0.0 LANGUAGES CXX)\n")
checkout(${SCRATCH}/clean 3.0.0 COMMIT)
foreach(case IN LISTS cases)
    file(WRITE ${SCRATCH}/out-${case}/krelvane-3.0.0.tar.gz "an earlier tarball\n")
endforeach()
