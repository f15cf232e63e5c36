# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# The checks that work in a scratch directory of their own (SCRATCH): what
# all checks share, and SCRATCH made empty.
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
fresh_scratch()
