# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DDIST_SCRIPT=<cmake/scripts/dist.cmake> -DSCRATCH=<dir> -P dist_tarball.cmake
#
# dist writes a release tarball or nothing: in small git checkouts made
# here, it refuses a directory that is not a checkout of its own, a checkout
# with nothing committed and one with uncommitted changes to tracked files,
# leaving no file, an earlier tarball of the version included; it packs
# HEAD whatever GIT_DIR says, to the same bytes whatever the packager's git
# configuration says, and replaces a stale partial file, a link included,
# without writing through it.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(GIT git "dist, which packs a git checkout,")
fresh_scratch()
set(git ${GIT} -c user.name=checks -c user.email=checks@invalid -c init.defaultBranch=main)

# checkout(<dir> <version> [COMMIT]): <dir> with a CMakeLists.txt of that
# version, a git checkout of its own, committed if asked.
function(checkout dir version)
    file(WRITE ${dir}/CMakeLists.txt "project(krelvane VERSION ${version} LANGUAGES CXX)\n")
    execute_process(COMMAND ${git} init -q ${dir})
    if(ARGV2 STREQUAL "COMMIT")
        execute_process(COMMAND ${git} -C ${dir} add CMakeLists.txt)
        execute_process(COMMAND ${git} -C ${dir} commit -q -m "Version ${version}")
    endif()
endfunction()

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

# refused(<case> <checkout> <message regex>): refused, and an earlier
# tarball of the version is gone.
function(refused case dir regex)
    file(WRITE ${SCRATCH}/out-refused/krelvane-3.0.0.tar.gz "an earlier tarball\n")
    dist("${case}" ${dir} ${SCRATCH}/out-refused)
    expect("${case}: refused" NOT run_result EQUAL 0)
    expect_said("${case}: with the reason" "${regex}")
    file(GLOB left ${SCRATCH}/out-refused/*)
    list(LENGTH left left)
    expect("${case}: no file left" left EQUAL 0)
endfunction()

file(WRITE ${SCRATCH}/plain/CMakeLists.txt "project(krelvane VERSION 1.0.0)\n")
refused("not a git checkout" ${SCRATCH}/plain "dist packs a git checkout")
checkout(${SCRATCH}/outer 1.0.0 COMMIT)
file(WRITE ${SCRATCH}/outer/inner/CMakeLists.txt "project(krelvane VERSION 1.0.0)\n")
refused("untracked inside another checkout" ${SCRATCH}/outer/inner "dist packs a git checkout")
checkout(${SCRATCH}/empty 1.0.0)
refused("nothing committed" ${SCRATCH}/empty "not a valid object name")
checkout(${SCRATCH}/dirty 1.0.0 COMMIT)
file(WRITE ${SCRATCH}/dirty/CMakeLists.txt "project(krelvane VERSION 2.0.0 LANGUAGES CXX)\n")
refused("uncommitted changes" ${SCRATCH}/dirty "commit first")

# A clean checkout at version 3.0.0, with GIT_DIR naming another repository
# and a stale partial tarball that is a link to a file elsewhere.
checkout(${SCRATCH}/clean 3.0.0 COMMIT)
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
