# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# How the stand-in installs on its own, as a library: the shared library
# (component Runtime), and the header, the link-time symlink, a CMake package
# and a pkg-config file (component Development).

include(CMakePackageConfigHelpers)
set_target_properties(quorvex PROPERTIES PUBLIC_HEADER ${CMAKE_CURRENT_SOURCE_DIR}/include/quorvex.h)

set(QUORVEX_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig CACHE STRING
    "Directory for quorvex.pc, relative to the prefix or absolute (the BSD ports: libdata/pkgconfig)")
set(QUORVEX_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quorvex)

install(TARGETS quorvex EXPORT QuorvexTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        COMPONENT Runtime NAMELINK_COMPONENT Development
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime
    PUBLIC_HEADER DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development)
install(EXPORT QuorvexTargets NAMESPACE Quorvex::
    DESTINATION ${QUORVEX_INSTALL_CMAKEDIR} COMPONENT Development)

configure_package_config_file(cmake/QuorvexConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/QuorvexConfig.cmake
    INSTALL_DESTINATION ${QUORVEX_INSTALL_CMAKEDIR})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/QuorvexConfigVersion.cmake
    COMPATIBILITY SameMajorVersion)
install(FILES
    ${CMAKE_CURRENT_BINARY_DIR}/QuorvexConfig.cmake
    ${CMAKE_CURRENT_BINARY_DIR}/QuorvexConfigVersion.cmake
    DESTINATION ${QUORVEX_INSTALL_CMAKEDIR} COMPONENT Development)

# The pkg-config file, from the full install directories. A directory under the
# prefix is written relative to it, and the prefix relative to the file's
# own place, so a tree moved elsewhere still describes itself; a directory
# outside the prefix is written as it is.
function(quorvex_pc_path full out)
    file(RELATIVE_PATH relative ${CMAKE_INSTALL_PREFIX} ${full})
    if(relative MATCHES "^\\.\\./" OR IS_ABSOLUTE "${relative}")
        set(${out} "${full}" PARENT_SCOPE)
    elseif(relative STREQUAL "")
        set(${out} "\${prefix}" PARENT_SCOPE)
    else()
        set(${out} "\${prefix}/${relative}" PARENT_SCOPE)
    endif()
endfunction()
get_filename_component(QUORVEX_FULL_PKGCONFIGDIR ${QUORVEX_INSTALL_PKGCONFIGDIR} ABSOLUTE
    BASE_DIR ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH pc_to_prefix ${QUORVEX_FULL_PKGCONFIGDIR} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_to_prefix "${pc_to_prefix}")
if(pc_to_prefix MATCHES "^(\\.\\.(/\\.\\.)*)?$")
    set(QUORVEX_PC_PREFIX "\${pcfiledir}/${pc_to_prefix}")
else()
    set(QUORVEX_PC_PREFIX "${CMAKE_INSTALL_PREFIX}")
endif()
quorvex_pc_path(${CMAKE_INSTALL_FULL_LIBDIR} QUORVEX_PC_LIBDIR)
quorvex_pc_path(${CMAKE_INSTALL_FULL_INCLUDEDIR} QUORVEX_PC_INCLUDEDIR)
configure_file(cmake/quorvex.pc.in ${CMAKE_CURRENT_BINARY_DIR}/quorvex.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/quorvex.pc
    DESTINATION ${QUORVEX_INSTALL_PKGCONFIGDIR} COMPONENT Development)
