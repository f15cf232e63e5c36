# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The built krelvane (KRELVANE) loads no C++ runtime. With the stand-in
# linked in (BUNDLED), it loads no data library either and has no RUNPATH:
# it runs wherever it is copied. readelf must read NEEDED entries, or nothing
# was checked.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
need_program(READELF readelf "what krelvane loads")

dynamic_entries(needed NEEDED "${KRELVANE}")
if(needed STREQUAL "")
    message(FATAL_ERROR "${KRELVANE}: readelf read no NEEDED entry")
endif()
message(STATUS "krelvane loads: ${needed}")
if(BUNDLED)
    expect_runpath("${KRELVANE}" "")
endif()
foreach(library IN LISTS needed)
    if(library MATCHES "${cxx_runtime_needed}" OR (BUNDLED AND library MATCHES "^libquorvex\\."))
        message(FATAL_ERROR "${KRELVANE} loads ${library}: a C++ runtime, or a data library it should have linked in")
    endif()
endforeach()
