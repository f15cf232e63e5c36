# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The directories an install makes follow the installer's umask, as in every
# CMake project: CMake creates them through mkdir(2), which the umask masks,
# and this tree changes no mode itself. A umask that takes read or search
# from group or others would leave them private, so:
#
#  - included by a project, this file makes every install run it too, once,
#    and the install prints one warning (and installs as asked);
#  - included by cpack (cmake/CPackPerGenerator.cmake), it refuses to pack,
#    as a package with a private directory in it is of no use.
include_guard(GLOBAL)
get_property(private_umask_role GLOBAL PROPERTY CMAKE_ROLE)
if(private_umask_role STREQUAL "PROJECT")
    install(SCRIPT ${CMAKE_CURRENT_LIST_FILE} ALL_COMPONENTS)
    return()
endif()

execute_process(COMMAND sh -c umask OUTPUT_VARIABLE private_umask OUTPUT_STRIP_TRAILING_WHITESPACE)
if(private_umask MATCHES "([0-7])([0-7])$")
    math(EXPR private_umask_taken "(${CMAKE_MATCH_1} | ${CMAKE_MATCH_2}) & 5")
    if(private_umask_taken AND private_umask_role STREQUAL "CPACK")
        message(FATAL_ERROR "cpack refuses to pack under umask ${private_umask}, which would make the package's "
                            "directories private: pack under umask 022, as in: (umask 022 && cpack)")
    elseif(private_umask_taken)
        message(WARNING "umask ${private_umask} takes read or search from group or others: the directories this "
                        "install makes are private to their owner. Install under umask 022 for a system install.")
    endif()
endif()
