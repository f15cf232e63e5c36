# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The directories an install makes follow the installer's umask, as in every
# CMake project: CMake creates them through mkdir(2), which the umask masks,
# and this tree changes no mode itself. Under any umask but 022 they get
# other modes than a system's own directories have, so:
#
#  - included by a project, this file makes every install run it too, once,
#    and such an install prints one warning that gives the mode, and
#    installs as asked;
#  - included by cpack (cmake/CPackPerGenerator.cmake), it refuses to pack:
#    a package's directories are made with the same modes once installed.
#
# The umask is read through /bin/sh, by its absolute path: nothing found
# through PATH runs in an install, which root may run.
include_guard(GLOBAL)
get_property(private_umask_role GLOBAL PROPERTY CMAKE_ROLE)
if(private_umask_role STREQUAL "PROJECT")
    install(SCRIPT ${CMAKE_CURRENT_LIST_FILE} ALL_COMPONENTS)
    return()
endif()

execute_process(COMMAND /bin/sh -c umask OUTPUT_VARIABLE private_umask OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT private_umask MATCHES "^0*([0-7]?[0-7]?[0-7])$")
    message(FATAL_ERROR "/bin/sh -c umask printed '${private_umask}', not a umask")
endif()
string(PREPEND CMAKE_MATCH_1 "00")
string(REGEX MATCH "[0-7][0-7][0-7]$" private_umask "${CMAKE_MATCH_1}")
if(NOT private_umask STREQUAL "022")
    # The mode of the directories it makes, in octal and as ls shows it.
    set(private_octal "")
    set(private_letters "d")
    foreach(index RANGE 2)
        string(SUBSTRING "${private_umask}" ${index} 1 taken)
        math(EXPR digit "7 - ${taken}")
        string(APPEND private_octal "${digit}")
        foreach(bit IN ITEMS "4;r" "2;w" "1;x")
            list(GET bit 0 value)
            list(GET bit 1 letter)
            math(EXPR set "${digit} & ${value}")
            if(set)
                string(APPEND private_letters "${letter}")
            else()
                string(APPEND private_letters "-")
            endif()
        endforeach()
    endforeach()
    string(CONCAT private_modes "umask ${private_umask}, which gives the directories it makes mode 0${private_octal} "
                                "(${private_letters}), where a system's own have 0755")
    if(private_umask_role STREQUAL "CPACK")
        message(FATAL_ERROR "cpack packs under umask 022 alone, and this is ${private_modes}. Pack as in: (umask 022 && cpack)")
    endif()
    message(WARNING "This install runs under ${private_modes}. For a system install, install under umask 022.")
endif()
