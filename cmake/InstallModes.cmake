# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# install_modes(<dir>...): the directories an install creates on its way to
# each <dir> (an install destination, relative to the prefix or absolute)
# come out rwxr-xr-x, whatever the umask. Call once, before any install rule.
#
# CMake creates them with CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS, but
# through mkdir(2), which the umask masks: under umask 077 they would be
# private, and the program, its manual page and its licence out of everyone
# else's reach. Files need nothing: install() gives them fixed modes. So
# every install runs scripts/install-modes.cmake first, to note which of
# these directories are missing, and last, to set the modes of those it made.
# Directories that existed before keep their modes.
include_guard(GLOBAL)

function(install_modes)
    set(INSTALL_MODES_DIRECTORIES "${ARGN}")
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/scripts/install-modes.cmake.in
        ${PROJECT_BINARY_DIR}/install-modes.cmake @ONLY)
    install(SCRIPT ${PROJECT_BINARY_DIR}/install-modes.cmake ALL_COMPONENTS)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL
        install SCRIPT ${PROJECT_BINARY_DIR}/install-modes.cmake ALL_COMPONENTS)
endfunction()
