# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# What the install, umask, dist and configure-refusal checks share: a fresh
# scratch directory, a command run under a umask, and checks of an exit
# status, of a message and of a directory's mode. Each check script is run
# with -DSCRATCH=<its own directory>; failures are reported with SEND_ERROR,
# so that a script reports every case that fails.
cmake_minimum_required(VERSION 3.21)
# Each install goes where its check says: a DESTDIR left in the caller's
# environment would move it.
unset(ENV{DESTDIR})
file(REMOVE_RECURSE "${SCRATCH}")
file(MAKE_DIRECTORY "${SCRATCH}")

# run_under_umask(<mask> <command>...): the command run under umask <mask>, in SCRATCH;
# sets run_result, run_output and run_error. (An argument cannot hold a
# ';': pass such a path in the environment.)
function(run_under_umask mask)
    execute_process(COMMAND sh -c "umask ${mask} && exec \"$@\"" sh ${ARGN} WORKING_DIRECTORY "${SCRATCH}"
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    foreach(name IN ITEMS result output error)
        set(run_${name} "${run_${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# expect(<case> <condition>...): the condition holds, or <case> fails with
# what the last run printed.
function(expect case)
    if(NOT (${ARGN}))
        message(SEND_ERROR "${case}: expected ${ARGN}\n  exit status: ${run_result}\n"
                           "  stdout: ${run_output}\n  stderr: ${run_error}")
    endif()
endfunction()

# expect_exists(<case> <path>): <path> exists (it may hold a ';').
function(expect_exists case path)
    if(NOT EXISTS "${path}")
        message(SEND_ERROR "${case}: '${path}' is missing")
    endif()
endfunction()

# expect_mode(<case> <path> <octal mode>): <path>'s permission bits, set-ID
# and sticky bits included, are exactly <mode>.
function(expect_mode case path mode)
    execute_process(COMMAND find "${path}" -prune -perm ${mode} OUTPUT_VARIABLE found
        OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT found STREQUAL path)
        execute_process(COMMAND ls -ld "${path}" OUTPUT_VARIABLE listing ERROR_VARIABLE listing)
        message(SEND_ERROR "${case}: '${path}' should have mode ${mode}: ${listing}")
    endif()
endfunction()
