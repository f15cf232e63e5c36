# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# git and the date of the last commit, read when a package or the source
# tarball is made, not when cmake ran: a commit made or git installed after
# configuring counts. Included by the cpack and dist scripts.
include_guard(GLOBAL)

# git_of_checkout(<source_dir> <var>): the git program when <source_dir> is
# a git checkout and git is installed, else empty.
function(git_of_checkout source_dir var)
    set(git "")
    if(EXISTS "${source_dir}/.git")
        find_program(found_git git NO_CACHE)
        if(found_git)
            set(git "${found_git}")
        endif()
    endif()
    set(${var} "${git}" PARENT_SCOPE)
endfunction()

# source_date_epoch(<source_dir> <var>): the date that dates the packages, so
# that two builds of one commit are byte-identical: SOURCE_DATE_EPOCH when
# the environment gives it, else the date of the last commit, read from git
# in a checkout, or, in a source tarball, from cmake/source-date.txt, which
# git archive fills in. Empty when none is known.
function(source_date_epoch source_dir var)
    set(epoch "$ENV{SOURCE_DATE_EPOCH}")
    if(epoch STREQUAL "")
        git_of_checkout("${source_dir}" git)
        if(git)
            execute_process(COMMAND ${git} -C ${source_dir} log -1 --format=%ct
                OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        elseif(NOT EXISTS "${source_dir}/.git")
            file(STRINGS ${source_dir}/cmake/source-date.txt epoch REGEX "^[0-9]+$")
        endif()
    endif()
    if(NOT epoch MATCHES "^[0-9]+$")
        set(epoch "")
    endif()
    set(${var} "${epoch}" PARENT_SCOPE)
endfunction()
