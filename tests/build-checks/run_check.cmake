# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DCHECK=<script> [-D<var>=<value>...] -P run_check.cmake
#
# Runs the check <script>, as build_check() in CMakeLists.txt registers
# each: skipped, saying so, where KRELVANE_CHECKS_IN_STEPS is set in the
# environment, as CI sets it for the README's test command, whose tree is
# not the one that CI's label steps check.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
if(DEFINED ENV{KRELVANE_CHECKS_IN_STEPS})
    skip_check("CI runs this check in its label step, on the default build ($ENV{KRELVANE_CHECKS_IN_STEPS})")
endif()
include("${CHECK}")
