// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "error_report_bracket.h"

void open_error_report_bracket(saved_error_report &saved) {
    // Defined values first: should the query fail and write nothing, the
    // bracket goes on through the version-2 calls with a null handler saved,
    // and nothing indeterminate is ever read.
    saved.is_v2 = 1;
    saved.handler.v2 = nullptr;
    saved.client_data = nullptr;

    QVEauto_is_v2(QVE_DEFAULT, &saved.is_v2);
    if (saved.is_v2 != 0) {
        QVEget_auto2(QVE_DEFAULT, &saved.handler.v2, &saved.client_data);
        QVEset_auto2(QVE_DEFAULT, nullptr, nullptr);
    } else {
        saved.handler.v1 = nullptr;
        QVEget_auto1(&saved.handler.v1, &saved.client_data);
        QVEset_auto1(nullptr, nullptr);
    }
}

void close_error_report_bracket(const saved_error_report &saved) {
    if (saved.is_v2 != 0) {
        QVEset_auto2(QVE_DEFAULT, saved.handler.v2, saved.client_data);
    } else {
        QVEset_auto1(saved.handler.v1, saved.client_data);
    }
}
