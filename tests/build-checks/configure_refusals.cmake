# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DSOURCE_DIR=<source> -DSCRATCH=<dir> -P configure_refusals.cmake
#
# Configuration refuses, with its own message: an in-source build reached
# through a link to the source tree or to the build directory, or through a
# bind mount (as root), or in a directory holding a copy of this project's
# CMakeLists.txt; a SOURCE_DATE_EPOCH that is not a number of seconds; a
# package maintainer not given as "Name <address>", whose setting leaves
# the copyright file's Upstream-Contact the project's own; an install
# directory with a '..' in it, relative or absolute, a language standard
# before C++17, and a data library in a directory with ':' in it, which
# would make two RUNPATH elements, the second relative to the working
# directory.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()

# refused(<case> <message regex> <working dir> <cmake argument>...): the
# regex is matched with each run of blanks and newlines read as one blank,
# however CMake wrapped the message's lines.
function(refused case regex dir)
    execute_process(COMMAND ${CMAKE_COMMAND} ${ARGN} WORKING_DIRECTORY ${dir}
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    expect("${case} is refused" NOT run_result EQUAL 0)
    expect_said("${case} is refused with the reason" "${regex}")
endfunction()

# The refusal comes before anything of the tree is needed beyond these.
foreach(copy IN ITEMS link-to-source link-to-build)
    file(COPY ${SOURCE_DIR}/CMakeLists.txt ${SOURCE_DIR}/cmake DESTINATION ${SCRATCH}/${copy})
    file(CREATE_LINK ${SCRATCH}/${copy} ${SCRATCH}/${copy}-link SYMBOLIC)
endforeach()
set(in_source "Build out of the source tree")
refused("cmake -S <link to the source> -B ." "${in_source}" ${SCRATCH}/link-to-source
    -S ${SCRATCH}/link-to-source-link -B .)
refused("cmake -S <source> -B <link to it>" "${in_source}" ${SCRATCH}
    -S ${SCRATCH}/link-to-build -B ${SCRATCH}/link-to-build-link)
file(COPY ${SOURCE_DIR}/CMakeLists.txt DESTINATION ${SCRATCH}/holds-a-copy)
refused("cmake -S <source> -B <a directory holding a copy of its CMakeLists.txt>" "${in_source}" ${SCRATCH}
    -S ${SOURCE_DIR} -B ${SCRATCH}/holds-a-copy)
# The source tree bind-mounted on another directory, in a mount namespace of
# the check's own: the other directory is the source tree under another name.
execute_process(COMMAND id -u OUTPUT_VARIABLE uid OUTPUT_STRIP_TRAILING_WHITESPACE)
find_program(UNSHARE unshare)
if(uid STREQUAL "0" AND UNSHARE)
    file(MAKE_DIRECTORY ${SCRATCH}/bind-mounted)
    execute_process(COMMAND ${UNSHARE} -m sh -c "mount --make-rprivate / && mount --bind \"$0\" \"$1\" && \"$2\" -S \"$0\" -B \"$1\""
            ${SCRATCH}/link-to-source ${SCRATCH}/bind-mounted ${CMAKE_COMMAND}
        RESULT_VARIABLE run_result OUTPUT_VARIABLE run_output ERROR_VARIABLE run_error)
    string(REGEX REPLACE "[ \n]+" " " message "${run_error}")
    expect("a bind mount of the source tree is refused" NOT run_result EQUAL 0)
    expect("a bind mount of the source tree is refused with the reason" message MATCHES "${in_source}")
else()
    message(STATUS "Not root, or no unshare: the bind-mount case is left out")
endif()
foreach(copy IN ITEMS link-to-source link-to-build holds-a-copy)
    expect("the refused in-source build wrote no manual page" NOT EXISTS ${SCRATCH}/${copy}/man)
endforeach()

foreach(epoch IN ITEMS -1 1e9 "" " 1")
    refused("SOURCE_DATE_EPOCH='${epoch}'" "SOURCE_DATE_EPOCH is '${epoch}'" ${SCRATCH}
        -E env "SOURCE_DATE_EPOCH=${epoch}" ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH}/epoch -DBUILD_TESTING=OFF)
    file(REMOVE_RECURSE ${SCRATCH}/epoch)
endforeach()

foreach(maintainer IN ITEMS "nobody@invalid" "A Packager" "<a@invalid>" "A, B <a@invalid>" "A <a@invalid> B <b@invalid>"
                            "A\nPre-Depends: b <a@invalid>")
    refused("KRELVANE_PACKAGE_MAINTAINER='${maintainer}'" "KRELVANE_PACKAGE_MAINTAINER is" ${SCRATCH}
        -S ${SOURCE_DIR} -B ${SCRATCH}/maintainer -DBUILD_TESTING=OFF "-DKRELVANE_PACKAGE_MAINTAINER=${maintainer}")
    file(REMOVE_RECURSE ${SCRATCH}/maintainer)
endforeach()
run_under_umask(022 ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${SCRATCH}/maintainer -DBUILD_TESTING=OFF
    "-DKRELVANE_PACKAGE_MAINTAINER=A Packager <packager@invalid>")
expect("a packager's KRELVANE_PACKAGE_MAINTAINER is accepted" run_result EQUAL 0)
file(READ ${SCRATCH}/maintainer/debian/copyright copyright)
expect("the copyright file's Upstream-Contact is the project's, not the packager's"
    copyright MATCHES "\nUpstream-Contact: The krelvane authors <")

foreach(dir IN ITEMS "DOCDIR=../doc/krelvane" "BINDIR=/usr/../bin" "MANDIR=share/man/..")
    string(REGEX MATCH "^[A-Z]+" variable "${dir}")
    refused("CMAKE_INSTALL_${dir}" "CMAKE_INSTALL_${variable} is .*'\\.\\.'" ${SCRATCH}
        -S ${SOURCE_DIR} -B ${SCRATCH}/climbing -DBUILD_TESTING=OFF -DCMAKE_INSTALL_${dir})
    file(REMOVE_RECURSE ${SCRATCH}/climbing)
endforeach()
refused("the stand-in's QUORVEX_INSTALL_PKGCONFIGDIR=../pkgconfig" "QUORVEX_INSTALL_PKGCONFIGDIR is .*'\\.\\.'"
    ${SCRATCH} -S ${SOURCE_DIR}/quorvex -B ${SCRATCH}/climbing -DQUORVEX_INSTALL_PKGCONFIGDIR=../pkgconfig)

refused("CMAKE_CXX_STANDARD=14" "krelvane needs C\\+\\+17 or later" ${SCRATCH}
    -S ${SOURCE_DIR} -B ${SCRATCH}/c++14 -DCMAKE_CXX_STANDARD=14 -DBUILD_TESTING=OFF)

set(odd "${SCRATCH}/odd:lib")
foreach(step IN ITEMS "-S;${SOURCE_DIR}/quorvex;-B;${SCRATCH}/odd-quorvex;-DCMAKE_INSTALL_PREFIX=${odd};-DBUILD_TESTING=OFF"
                      "--build;${SCRATCH}/odd-quorvex" "--install;${SCRATCH}/odd-quorvex")
    run_under_umask(022 ${CMAKE_COMMAND} ${step})
    expect("the stand-in installed into ${odd}: cmake ${step}" run_result EQUAL 0)
endforeach()
refused("a data library in ${odd}" "cannot be written as one RUNPATH element" ${SCRATCH}
    -S ${SOURCE_DIR} -B ${SCRATCH}/odd -DKRELVANE_SYSTEM_QUORVEX=ON -DQuorvex_ROOT=${odd} -DBUILD_TESTING=OFF)
