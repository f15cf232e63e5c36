# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSOURCE_DIR=<checkout> -DOUTPUT_DIR=<dir> -DNAME=<name> -DVERSION=<version> -P dist.cmake
#
# The source tarball <name>-<version>.tar.gz: git archive of HEAD, with no
# configuration or attributes but git's own defaults and the checkout's, so
# that the packager's core.autocrlf, tar.umask, tar.*.command or attributes
# files leave its bytes as they are. It is written as <name>-<version>.tar.gz.part and renamed when
# whole; whatever the outcome, no earlier tarball of that version is left.
# Refused, as git would pack them without a word: a directory that is not a
# git checkout of its own (git would pack the checkout it lies in), and a
# checkout whose tracked files have changes not committed (they would not be
# in the tarball).
cmake_minimum_required(VERSION 3.21)

# Git reads these from the environment: they would point it at another
# repository than the checkout's, or give it configuration.
foreach(variable IN ITEMS GIT_DIR GIT_WORK_TREE GIT_INDEX_FILE GIT_OBJECT_DIRECTORY
                          GIT_ALTERNATE_OBJECT_DIRECTORIES GIT_COMMON_DIR GIT_NAMESPACE
                          GIT_CONFIG GIT_CONFIG_PARAMETERS GIT_CONFIG_COUNT)
    unset(ENV{${variable}})
endforeach()
set(ENV{GIT_CONFIG_NOSYSTEM} 1)
set(ENV{GIT_CONFIG_GLOBAL} /dev/null)
set(ENV{GIT_ATTR_NOSYSTEM} 1)

set(name ${NAME}-${VERSION})
set(tarball ${OUTPUT_DIR}/${name}.tar.gz)
file(REMOVE ${tarball} ${tarball}.part)

# dist_git(<out> <result_out> <argument>...): git's output, and its exit status
# (or the reason it could not be run), in the checkout.
function(dist_git out result_out)
    execute_process(COMMAND git -C ${SOURCE_DIR} -c core.attributesFile=/dev/null ${ARGN} RESULT_VARIABLE result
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
dist_git(changed result status --porcelain --untracked-files=no)
if(NOT result EQUAL 0 OR NOT changed STREQUAL "")
    message(FATAL_ERROR "dist packs what is committed, and these tracked files have changes that are not "
                        "(the tarball would miss them): commit first.\n${changed}")
endif()

dist_git(error result archive --format=tar.gz --prefix=${name}/ -o ${tarball}.part HEAD)
if(NOT result EQUAL 0)
    file(REMOVE ${tarball}.part)
    message(FATAL_ERROR "git archive could not write ${tarball}: ${error}")
endif()
file(RENAME ${tarball}.part ${tarball} RESULT renamed)
if(NOT renamed EQUAL 0)
    file(REMOVE ${tarball}.part)
    message(FATAL_ERROR "The tarball could not be renamed to ${tarball}: ${renamed}")
endif()
message(STATUS "Wrote ${tarball}, of the files git has at HEAD")
