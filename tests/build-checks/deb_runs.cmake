# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The .deb packed in TREE, installed with dpkg in a private mount namespace
# whose overlays on /usr, /etc and /var take every write: its krelvane
# deletes a data file and refuses a text file, with the exact failure line
# or quietly, for root and for an ordinary user, and still deletes with no
# /proc, as in a bare chroot; then dpkg -r leaves nothing of the package.
# Needs root; the scratch directories go outside the trees (OUTSIDE).
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_root("it mounts overlays and installs the .deb with dpkg")
need_program(DPKG dpkg "installing the .deb")
file(GLOB deb "${TREE}/krelvane_*.deb")
in_mount_namespace("${OUTSIDE}/krelvane-deb-runs" usr etc var)
if(NOT INSIDE)
    return()
endif()

run(out "${DPKG}" -i "${deb}")
run(home mktemp -d "${OUTSIDE}/krelvane-deb-runs.XXXXXX")
string(STRIP "${home}" home)
run(out chmod 0755 "${home}")
expect_deletes(/usr/bin/krelvane "${home}/root")
expect_refuses(/usr/bin/krelvane "${home}/root")
expect_deletes(/usr/bin/krelvane "${home}/user" AS_USER)
expect_refuses(/usr/bin/krelvane "${home}/user" AS_USER)
run(out mount -t tmpfs none /proc)
if(EXISTS /proc/self/exe)
    message(FATAL_ERROR "/proc is still there")
endif()
expect_deletes(/usr/bin/krelvane "${home}/no-proc")
run(out umount /proc)
file(REMOVE_RECURSE "${home}")

run(out "${DPKG}" -r krelvane)
run(listing dpkg-deb -c "${deb}")
string(REGEX MATCHALL "\\./[^\n]*" paths "${listing}")
set(left "")
foreach(path IN LISTS paths)
    string(SUBSTRING "${path}" 1 -1 path)
    if(path MATCHES "/$")
        file(GLOB inside LIST_DIRECTORIES true "${path}*" "${path}.*")
        if(IS_DIRECTORY "${path}" AND NOT inside)
            list(APPEND left "${path}")
        endif()
    elseif(EXISTS "${path}")
        list(APPEND left "${path}")
    endif()
endforeach()
if(left)
    message(FATAL_ERROR "dpkg -r left: ${left}")
endif()
message(STATUS "dpkg -r removed every file of the package")
