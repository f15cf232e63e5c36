# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSTEP=make|check -DSOURCE_DIR=<source> -DSCRATCH=<dir> -P in_source_trees.cmake
#
# make: SCRATCH made empty, as every refused configure writes under it, and
# in it the trees that the configure refusals reach an in-source build
# through: copies of the top of the source tree (as much as is read
# before the refusal) with a link to each, one more for the bind mount
# (bind_mount.cmake), which must not configure a directory that another
# refusal configures at the same time, and a directory holding a copy of
# its CMakeLists.txt. check: no refused configure wrote its manual page in
# any of them.
include(${CMAKE_CURRENT_LIST_DIR}/../common.cmake)
set(trees link-to-source link-to-build bind-source holds-a-copy)
if(STEP STREQUAL "make")
    fresh_scratch()
    foreach(copy IN ITEMS link-to-source link-to-build bind-source)
        file(COPY ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake DESTINATION ${SCRATCH}/${copy})
    endforeach()
    foreach(copy IN ITEMS link-to-source link-to-build)
        file(CREATE_LINK ${SCRATCH}/${copy} ${SCRATCH}/${copy}-link SYMBOLIC)
    endforeach()
    file(COPY ${SOURCE_DIR}/CMakeLists.txt DESTINATION ${SCRATCH}/holds-a-copy)
else()
    if(NOT EXISTS ${SCRATCH}/holds-a-copy)
        skip_check("the trees' set-up did not run, so there is nothing to look at")
    endif()
    foreach(copy IN LISTS trees)
        expect("the refused in-source build in ${copy} wrote no manual page" NOT EXISTS ${SCRATCH}/${copy}/man)
    endforeach()
endif()
