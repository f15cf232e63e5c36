// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Keeps the data library's automatic error report quiet around one call.
#ifndef KRELVANE_ERROR_REPORT_BRACKET_H
#define KRELVANE_ERROR_REPORT_BRACKET_H

#include <cstdint>

#include "quorvex.h"

// The handler that was installed on the default error stack when the bracket
// opened, with its client data. `is_v2`, as QVEauto_is_v2 writes it, says
// which form the handler has and so which member of the slot holds it.
struct saved_error_report {
    std::uint32_t is_v2;
    union {
        QVE_auto2_t v2;
        QVE_auto1_t v1;
    } handler;
    void *client_data;
};

// Saves the installed handler in `saved` and installs none.
void open_error_report_bracket(saved_error_report &saved);

// Installs again the handler that the matching open saved.
void close_error_report_bracket(const saved_error_report &saved);

#endif
