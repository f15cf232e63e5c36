# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The date that dates the packages, so that two builds of one commit are
# byte-identical: SOURCE_DATE_EPOCH when the environment gives it, else the
# date of the last commit, read from git in a checkout, or, in a source
# tarball, from cmake/source-date.txt, which git archive fills in.
# Sets KRELVANE_SOURCE_DATE_EPOCH (empty when none is known), and
# KRELVANE_GIT_CHECKOUT (the tree is a git checkout).
include_guard(GLOBAL)

# A git checkout, as against a source tarball.
find_package(Git QUIET)
set(KRELVANE_GIT_CHECKOUT OFF)
if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    set(KRELVANE_GIT_CHECKOUT ON)
endif()

set(KRELVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
if(KRELVANE_SOURCE_DATE_EPOCH STREQUAL "")
    if(KRELVANE_GIT_CHECKOUT)
        execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 --format=%ct
            OUTPUT_VARIABLE KRELVANE_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    else()
        file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source-date.txt KRELVANE_SOURCE_DATE_EPOCH REGEX "^[0-9]+$")
    endif()
endif()
if(NOT KRELVANE_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(WARNING "No date for the packages (set SOURCE_DATE_EPOCH): they will carry the time they are made")
    set(KRELVANE_SOURCE_DATE_EPOCH "")
endif()
