# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The dist target: writes ARCHIVE, a tarball of exactly the files git tracks
# at HEAD in SOURCE_DIR, each under PREFIX/.
include(${CMAKE_CURRENT_LIST_DIR}/../SourceDate.cmake)

git_of_checkout("${SOURCE_DIR}" git)
if(NOT git)
    if(EXISTS "${SOURCE_DIR}/.git")
        message(FATAL_ERROR "dist needs git, which is not installed (Debian package: git)")
    endif()
    message(FATAL_ERROR "dist needs a git checkout of krelvane; ${SOURCE_DIR} is not one")
endif()
message(STATUS "Writing ${ARCHIVE} from the tracked files at HEAD")
execute_process(COMMAND ${git} -C ${SOURCE_DIR} archive --format=tar.gz --prefix=${PREFIX}/
        -o ${ARCHIVE} HEAD
    RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "git archive failed (status ${status})")
endif()
