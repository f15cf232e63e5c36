# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The built krelvane (KRELVANE) of a build whose hardening is on (HARDENED,
# cmake/LeanHardenedFlags.cmake) is hardened, as readelf reads it: a
# position-independent executable, stack-protected, with fortified calls
# (in a configuration CMake optimises, OPTIMISED), and with read-only
# relocations. Lazy binding is kept on purpose, so -z now is not looked for.
# A build whose hardening is off has the flags its builder gave, and this
# check is skipped there.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(NOT HARDENED)
    skip_check("hardening is off in this build (configure says why), so the builder's flags decide it")
endif()
need_program(READELF readelf "how krelvane is hardened")

# expect_readelf(<matter> <readelf-option> <regex>): readelf's output with
# that option matches <regex>. Each that fails is reported.
function(expect_readelf matter option regex)
    run(report ${READELF} ${option} -W "${KRELVANE}")
    if(NOT report MATCHES "${regex}")
        message(SEND_ERROR "${KRELVANE} is not hardened: no ${matter} (readelf ${option} shows no '${regex}')")
        return()
    endif()
    message(STATUS "${matter}: yes")
endfunction()

expect_readelf("position-independent executable" -h "\n *Type: +DYN ")
expect_readelf("stack protector" --dyn-syms "__stack_chk_fail")
if(OPTIMISED)
    expect_readelf("fortified calls" --dyn-syms " __[a-z0-9_]+_chk[@ \n]")
endif()
expect_readelf("read-only relocations" -l "GNU_RELRO")
