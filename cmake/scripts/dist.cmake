# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSOURCE_DIR=<checkout> -DOUTPUT_DIR=<dir> -DNAME=<name> -P dist.cmake
#
# The source tarball <name>-<version>.tar.gz of exactly what git has at HEAD,
# <version> read from HEAD's own CMakeLists.txt. It is written as
# <name>-<version>.tar.gz.part and renamed when whole, so a failure leaves no
# tarball. Refused: a directory that is not a git checkout of its own, a
# checkout with nothing committed, and one whose tracked files have changes
# not committed (they would not be in the tarball).
cmake_minimum_required(VERSION 3.21)

# Git reads these from the environment, and they would point it at another
# repository than the checkout's.
foreach(variable IN ITEMS GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY
                          GIT_ALTERNATE_OBJECT_DIRECTORIES GIT_COMMON_DIR GIT_NAMESPACE)
    unset(ENV{${variable}})
endforeach()

# dist_git(<out> <result_out> <argument>...): git's output, and its exit status
# (or the reason it could not be run), in the checkout.
function(dist_git out result_out)
    execute_process(COMMAND git -C ${SOURCE_DIR} ${ARGN} RESULT_VARIABLE result
        OUTPUT_VARIABLE output ERROR_VARIABLE error OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    set(${out} "${output}${error}" PARENT_SCOPE)
    set(${result_out} "${result}" PARENT_SCOPE)
endfunction()

file(REAL_PATH "${SOURCE_DIR}" source_dir)
dist_git(top result rev-parse --show-toplevel)
if(NOT result EQUAL 0 OR NOT top STREQUAL source_dir)
    if(result EQUAL 0)
        set(top "it lies inside the checkout ${top}")
    endif()
    message(FATAL_ERROR "dist packs a git checkout, and ${SOURCE_DIR} is not one (${top}). "
                        "Make the source tarball from a git clone of the sources.")
endif()
dist_git(head result rev-parse --verify --quiet HEAD^{commit})
if(NOT result EQUAL 0)
    message(FATAL_ERROR "Nothing is committed in ${SOURCE_DIR}, and dist packs what is: commit first.")
endif()
dist_git(changed result status --porcelain --untracked-files=no)
if(NOT result EQUAL 0 OR NOT changed STREQUAL "")
    message(FATAL_ERROR "dist packs what is committed, and these tracked files have changes that are not "
                        "(the tarball would miss them): commit first.\n${changed}")
endif()
dist_git(top_list result show HEAD:CMakeLists.txt)
if(NOT top_list MATCHES "project\\([^)]*VERSION ([0-9.]+)")
    message(FATAL_ERROR "The CMakeLists.txt committed at HEAD names no project version.")
endif()

set(name ${NAME}-${CMAKE_MATCH_1})
set(tarball ${OUTPUT_DIR}/${name}.tar.gz)
file(REMOVE ${tarball}.part)
dist_git(error result archive --format=tar.gz --prefix=${name}/ -o ${tarball}.part HEAD)
if(NOT result EQUAL 0)
    file(REMOVE ${tarball}.part)
    message(FATAL_ERROR "git archive could not write ${tarball}: ${error}")
endif()
file(RENAME ${tarball}.part ${tarball})
message(STATUS "Wrote ${tarball}, of the files git has at commit ${head}")
