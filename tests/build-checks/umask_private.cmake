# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DBUILD_DIR=<build> -DCONFIG=<config> -DSCRATCH=<dir> -P umask_private.cmake
#
# An install under a umask that takes read or search from group or others
# warns once and installs as asked, its directories as the umask makes them;
# cpack under such a umask, or one that leaves write to group or others,
# refuses, naming umask 022, and leaves no package.
include(${CMAKE_CURRENT_LIST_DIR}/install_common.cmake)

set(warning "takes read or search from group or others")
foreach(case IN ITEMS "077 1 0700" "027 1 0750" "022 0 0755" "002 0 0775")
    separate_arguments(case)
    list(GET case 0 mask)
    list(GET case 1 warnings)
    list(GET case 2 mode)
    run_under_umask(${mask} ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${SCRATCH}/prefix-${mask})
    expect("install under umask ${mask}" run_result EQUAL 0)
    string(REGEX MATCHALL "${warning}" found "${run_error}")
    list(LENGTH found found)
    expect("install under umask ${mask}: ${warnings} warning" found EQUAL ${warnings})
    expect_mode("install under umask ${mask}: bin" ${SCRATCH}/prefix-${mask}/bin ${mode})
    expect_mode("install under umask ${mask}: the program" ${SCRATCH}/prefix-${mask}/bin/krelvane 0755)
endforeach()

# 002 leaves the package's directories writable by group.
foreach(mask IN ITEMS 077 002)
    foreach(generator IN ITEMS TGZ DEB)
        run_under_umask(${mask} cpack --config ${BUILD_DIR}/CPackConfig.cmake -C ${CONFIG} -G ${generator} -B ${SCRATCH}/packed)
        expect("cpack -G ${generator} under umask ${mask} refuses" NOT run_result EQUAL 0)
        expect("cpack -G ${generator} under umask ${mask} names umask 022" run_error MATCHES "umask 022")
    endforeach()
endforeach()
file(GLOB packages ${SCRATCH}/packed/*.tar.gz ${SCRATCH}/packed/*.deb)
list(LENGTH packages packages)
expect("no package under umask 077 or 002" packages EQUAL 0)

run_under_umask(022 cpack --config ${BUILD_DIR}/CPackConfig.cmake -C ${CONFIG} -G TGZ -B ${SCRATCH}/packed)
expect("cpack -G TGZ under umask 022" run_result EQUAL 0)
