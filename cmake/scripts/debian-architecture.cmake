# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# Run by cpack -G DEB once the package's files are staged, before it packs
# them (CPACK_PRE_BUILD_SCRIPTS). The .deb is labelled with the architecture
# of the machine that builds it, as CPack does (dpkg --print-architecture,
# unless CPACK_DEBIAN_PACKAGE_ARCHITECTURE was set at configure): each ELF
# file staged must then have that architecture's pointer size, which a
# build given -m32 or -mx32, in any of its flags, has not.
set(architecture "${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}")
if(NOT architecture)
    find_program(KRELVANE_DPKG dpkg)
    execute_process(COMMAND ${KRELVANE_DPKG} --print-architecture OUTPUT_VARIABLE architecture
        OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
# -f: the architecture named, whatever DEB_HOST_* dpkg-buildpackage exported.
find_program(KRELVANE_DPKG_ARCHITECTURE dpkg-architecture)
execute_process(COMMAND ${KRELVANE_DPKG_ARCHITECTURE} -f -a "${architecture}" -qDEB_HOST_ARCH_BITS
    OUTPUT_VARIABLE bits OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT KRELVANE_DPKG_ARCHITECTURE)
    message(FATAL_ERROR "cpack -G DEB needs dpkg-architecture, to tell an architecture's pointer size: "
                        "install dpkg-dev")
elseif(NOT bits MATCHES "^(32|64)$")
    message(FATAL_ERROR "dpkg-architecture gives no pointer size for the Debian architecture '${architecture}', "
                        "so cpack makes no .deb of binaries for it")
endif()

file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS staged)
    if(IS_SYMLINK "${file}")
        continue()
    endif()
    file(READ "${file}" header LIMIT 5 HEX)
    if(header MATCHES "^7f454c46(0[12])$")
        if(CMAKE_MATCH_1 STREQUAL "01")
            set(file_bits 32)
        else()
            set(file_bits 64)
        endif()
        if(NOT file_bits EQUAL bits)
            file(RELATIVE_PATH name "${CPACK_TEMPORARY_DIRECTORY}" "${file}")
            message(FATAL_ERROR "cpack makes a .deb for the machine that builds it, ${architecture}, whose pointers "
                                "are ${bits}-bit, and ${name} is ${file_bits}-bit: build a package for another "
                                "architecture with dpkg-buildpackage")
        endif()
    endif()
endforeach()
