# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# cmake -DREASON=<why> -P skipped.cmake
#
# Stands for a check that this build cannot run: it shows as skipped, with
# its reason.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
skip_check("${REASON}")
