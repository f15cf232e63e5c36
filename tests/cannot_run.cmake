# SPDX-License-Identifier: BSD-2-Clause
# Copyright (c) 2026 The krelvane authors
# A test that stands for tests that could not be built: it fails, and says
# why (REASON) in its own output.
message(FATAL_ERROR "${REASON}")
