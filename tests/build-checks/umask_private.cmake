# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DBUILD_DIR=<build> -DCONFIG=<config> -DSCRATCH=<dir> -P umask_private.cmake
#
# An install under any umask but 022 warns once, giving the mode its
# directories get, and installs as asked, its directories as the umask
# makes them; under 022 it says nothing. Reading the umask runs no sh found
# through PATH.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()
planted_sh(planted_path)

# umask, warnings, the directories' mode, and that mode as the warning gives it
foreach(case IN ITEMS "077 1 0700 drwx------" "027 1 0750 drwxr-x---" "022 0 0755 -" "002 1 0775 drwxrwxr-x"
                      "000 1 0777 drwxrwxrwx")
    separate_arguments(case)
    list(GET case 0 mask)
    list(GET case 1 warnings)
    list(GET case 2 mode)
    list(GET case 3 letters)
    run_under_umask(${mask} ${CMAKE_COMMAND} -E env ${planted_path}
        ${CMAKE_COMMAND} --install ${BUILD_DIR} --config ${CONFIG} --prefix ${SCRATCH}/prefix-${mask})
    expect("install under umask ${mask}" run_result EQUAL 0)
    string(REGEX REPLACE "[ \n]+" " " said "${run_error}")
    string(REGEX MATCHALL "umask ${mask}, which gives the directories it makes mode ${mode} \\(${letters}\\)" found
        "${said}")
    list(LENGTH found found)
    expect("install under umask ${mask}: ${warnings} warning giving mode ${mode}" found EQUAL ${warnings})
    if(warnings EQUAL 0)
        expect("install under umask ${mask}: no warning" NOT run_error MATCHES "umask")
    endif()
    expect_mode("install under umask ${mask}: bin" ${SCRATCH}/prefix-${mask}/bin ${mode})
    expect_mode("install under umask ${mask}: the program" ${SCRATCH}/prefix-${mask}/bin/krelvane 0755)
endforeach()
expect("no install ran the sh first in PATH" NOT EXISTS ${SCRATCH}/planted-sh-ran)
