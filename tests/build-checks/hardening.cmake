# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The built krelvane (KRELVANE) is hardened, as readelf reads it: a
# position-independent executable (when the build is, PIE), stack-protected,
# with fortified calls (in a configuration CMake optimises, OPTIMISED), and
# with read-only relocations. A matter that the flags given to the build
# (GIVEN_FLAGS) mention is theirs, dpkg's hardening=-pie included, as
# the build then adds nothing of its own, and is not checked. Lazy binding
# is kept on purpose, so -z now is not looked for.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(NOT HARDENED)
    skip_check("this compiler is not one whose hardening flags the build adds")
endif()
need_program(READELF readelf "how krelvane is hardened")

set(given " ${GIVEN_FLAGS} ")
# expect_readelf(<matter> <given-regex> <readelf-option> <regex>): readelf's
# output with that option matches <regex>, unless the given flags match
# <given-regex>.
function(expect_readelf matter given_regex option regex)
    if(given MATCHES "${given_regex}")
        message(STATUS "${matter}: left to the given flags")
        return()
    endif()
    run(report ${READELF} ${option} -W "${KRELVANE}")
    if(NOT report MATCHES "${regex}")
        message(FATAL_ERROR "${KRELVANE} is not hardened: no ${matter} (readelf ${option} shows no '${regex}')")
    endif()
    message(STATUS "${matter}: yes")
endfunction()

if(PIE)
    expect_readelf("position-independent executable" "no-pie|no-PIE" -h "Type: +DYN")
endif()
expect_readelf("stack protector" "stack-protector" --dyn-syms "__stack_chk_fail")
if(OPTIMISED)
    expect_readelf("fortified calls" "_FORTIFY_SOURCE" --dyn-syms " __[a-z0-9_]+_chk[@ \n]")
endif()
expect_readelf("read-only relocations" "relro" -l "GNU_RELRO")
