# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSCRATCH=<dir> -P bind_mount.cmake
#
# The copy of the source tree that in_source_trees.cmake made for it, bind-mounted
# on another directory in a mount namespace of the check's own, is the
# source tree under another name: configuring there is refused as an
# in-source build.
include(${CMAKE_CURRENT_LIST_DIR}/../common.cmake)
need_root("it bind-mounts the source tree")
need_program(UNSHARE unshare "a private mount namespace (Debian package: util-linux)")
file(REMOVE_RECURSE ${SCRATCH}/bind-mounted)
file(MAKE_DIRECTORY ${SCRATCH}/bind-mounted)
execute_process(COMMAND ${UNSHARE} -m
        sh -c "mount --make-rprivate / && mount --bind \"$0\" \"$1\" && \"$2\" -S \"$0\" -B \"$1\""
        ${SCRATCH}/bind-source ${SCRATCH}/bind-mounted ${CMAKE_COMMAND}
    RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
expect("a bind mount of the source tree is refused" NOT run_result EQUAL 0)
# An error, not a warning, after which the copy's missing directories fail too.
expect_said("a bind mount of the source tree is refused with the reason"
    "CMake Error at [^ ]+ \\(message\\): Build out of the source tree")
