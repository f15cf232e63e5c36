# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# SOURCE_DATE_EPOCH dates the Debian changelog (at configure) and every entry
# of the packages (at cpack). CMake reads anything else than a decimal
# number of seconds as some other time, or as none, so configure and cpack
# (cmake/CPackPerGenerator.cmake) both refuse it.
include_guard(GLOBAL)
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is '$ENV{SOURCE_DATE_EPOCH}': set it to the number of seconds since "
                        "1970-01-01 00:00:00 UTC, a non-negative decimal integer, or unset it")
endif()
