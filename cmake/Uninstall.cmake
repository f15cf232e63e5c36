# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The uninstall target: PACKAGING.md, "Uninstalling", says what it removes.
#
# Include before any install rule. Every install then runs, whatever the
# component, uninstall/install-begin.cmake first and uninstall/install-end.cmake
# last (deferred to the end of the top-level CMakeLists); the uninstall target
# runs uninstall/uninstall.cmake. Each is started by a script configured from
# uninstall/start.cmake.in, which names this build directory and the install
# directories.
#
# UNINSTALL_DIRECTORIES: the install directories, relative to the prefix or
# absolute. Every install rule puts its files under one of them; the CI step
# uninstall-cases holds that.
include_guard(GLOBAL)

set(uninstall_script_dir ${CMAKE_CURRENT_LIST_DIR}/uninstall)
foreach(path IN LISTS PROJECT_BINARY_DIR uninstall_script_dir UNINSTALL_DIRECTORIES)
    if(path MATCHES "]==]")
        message(FATAL_ERROR "The path '${path}' holds ']==]', which the uninstall scripts cannot be given")
    endif()
endforeach()

function(uninstall_start_script action)
    configure_file(${uninstall_script_dir}/start.cmake.in ${PROJECT_BINARY_DIR}/uninstall/${action}.cmake @ONLY)
endfunction()

uninstall_start_script(install-begin)
install(SCRIPT ${PROJECT_BINARY_DIR}/uninstall/install-begin.cmake ALL_COMPONENTS)

function(uninstall_install_end)
    uninstall_start_script(install-end)
    install(SCRIPT ${PROJECT_BINARY_DIR}/uninstall/install-end.cmake ALL_COMPONENTS)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL uninstall_install_end)

uninstall_start_script(uninstall)
add_custom_target(uninstall COMMAND ${CMAKE_COMMAND} -P ${PROJECT_BINARY_DIR}/uninstall/uninstall.cmake
    COMMENT "Removing what the last install from this build directory installed" VERBATIM)
