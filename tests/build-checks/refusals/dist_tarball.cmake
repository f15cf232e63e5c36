# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DDIST_SCRIPT=<cmake/scripts/dist.cmake> -DSCRATCH=<dir> -P dist_tarball.cmake
#
# dist writes a release tarball or nothing: in the small git checkouts that
# dist_checkouts.cmake made in SCRATCH, it packs HEAD whatever GIT_DIR says, to the same bytes whatever the
# packager's git configuration says, replaces a stale partial file, a link
# included, without writing through it, and leaves no partial file where
# the tarball's name is taken. (What it refuses: CMakeLists.txt beside this file.)
include(${CMAKE_CURRENT_LIST_DIR}/../common.cmake)
need_program(GIT git "dist, which packs a git checkout,")
foreach(out IN ITEMS out-clean out-configured out-taken config-home)
    file(REMOVE_RECURSE ${SCRATCH}/${out})
endforeach()

# dist(<case> <checkout> <output dir>): the dist script run for version
# 3.0.0; no tarball may be left in <output dir> but krelvane-3.0.0.tar.gz
# when it succeeds.
function(dist case dir out)
    file(MAKE_DIRECTORY ${out})
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${dir} -DOUTPUT_DIR=${out} -DNAME=krelvane
            -DVERSION=3.0.0 -P ${DIST_SCRIPT}
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    foreach(name IN ITEMS result output error)
        set(run_${name} "${run_${name}}" PARENT_SCOPE)
    endforeach()
endfunction()

# The clean checkout at version 3.0.0, with GIT_DIR naming another
# repository and a stale partial tarball that is a link to a file elsewhere.
file(WRITE ${SCRATCH}/victim "not to be written\n")
file(MAKE_DIRECTORY ${SCRATCH}/out-clean)
file(CREATE_LINK ${SCRATCH}/victim ${SCRATCH}/out-clean/krelvane-3.0.0.tar.gz.part SYMBOLIC)
set(ENV{GIT_DIR} ${SCRATCH}/outer/.git)
dist("clean" ${SCRATCH}/clean ${SCRATCH}/out-clean)
unset(ENV{GIT_DIR})
expect("clean checkout: packed" run_result EQUAL 0)
file(GLOB left RELATIVE ${SCRATCH}/out-clean ${SCRATCH}/out-clean/*)
expect("clean checkout: only krelvane-3.0.0.tar.gz is left" "x${left}" STREQUAL "xkrelvane-3.0.0.tar.gz")
file(READ ${SCRATCH}/victim victim)
string(COMPARE EQUAL "${victim}" "not to be written\n" untouched)
expect("clean checkout: the stale link's target is untouched" untouched)
execute_process(COMMAND tar -xzf ${SCRATCH}/out-clean/krelvane-3.0.0.tar.gz -O krelvane-3.0.0/CMakeLists.txt
    OUTPUT_VARIABLE packed)
expect("clean checkout: the tarball holds HEAD's files" "x${packed}" MATCHES "VERSION 3\\.0\\.0")

# The packager's own git configuration and attributes change nothing of the
# tarball's bytes: not its line ends, its modes or its compression.
file(WRITE ${SCRATCH}/gitconfig [=[
[core]
    autocrlf = true
[tar]
    umask = 0
[tar "tar.gz"]
    command = gzip -c -1
]=])
file(WRITE ${SCRATCH}/config-home/git/attributes "* text eol=crlf\n")
file(MAKE_DIRECTORY ${SCRATCH}/out-configured)
set(ENV{GIT_CONFIG_GLOBAL} ${SCRATCH}/gitconfig)
set(ENV{XDG_CONFIG_HOME} ${SCRATCH}/config-home)
dist("configured" ${SCRATCH}/clean ${SCRATCH}/out-configured)
unset(ENV{GIT_CONFIG_GLOBAL})
unset(ENV{XDG_CONFIG_HOME})
expect("the packager's git configuration: packed" run_result EQUAL 0)
file(SHA256 ${SCRATCH}/out-clean/krelvane-3.0.0.tar.gz plain)
file(SHA256 ${SCRATCH}/out-configured/krelvane-3.0.0.tar.gz configured)
expect("the packager's git configuration leaves the tarball's bytes as they are" plain STREQUAL configured)

# The tarball's name taken by a directory: the rename fails, and no partial
# tarball is left beside it.
file(MAKE_DIRECTORY ${SCRATCH}/out-taken/krelvane-3.0.0.tar.gz/in-the-way)
dist("name taken" ${SCRATCH}/clean ${SCRATCH}/out-taken)
expect("tarball's name taken by a directory: fails" NOT run_result EQUAL 0)
expect("tarball's name taken by a directory: with the reason" run_error MATCHES "could not be renamed")
expect("tarball's name taken by a directory: no partial tarball left"
    NOT EXISTS ${SCRATCH}/out-taken/krelvane-3.0.0.tar.gz.part)
