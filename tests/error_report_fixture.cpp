// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "error_report_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "scratch_dir.h"

// Supplies two counting handlers, a call that fails and a stderr capture for in-process tests of
// the error report. The fixture asks which form of handler is installed, reads it through that
// form's own get, and restores it through the matching set. Client data given to either handler
// must point to a live handler_calls.
qvstatus_t counting_handler_v2(qvid_t stack, void *client_data) {
    auto *calls = static_cast<handler_calls *>(client_data);
    ++calls->count;
    calls->stack = stack;
    return 0;
}

qvstatus_t counting_handler_v1(void *client_data) {
    ++static_cast<handler_calls *>(client_data)->count;
    return 0;
}

qvstatus_t fail_a_library_call() {
    return QVFdelete("/nonexistent/krelvane-test/missing", QVP_DEFAULT);
}

std::string capture_stderr(const std::function<void()> &action) {
    // Flushed first so text buffered earlier goes to the real stderr, not into the capture.
    std::fflush(stderr);
    FILE *capture = std::tmpfile();
    const int saved = dup(2);
    if (capture == nullptr || saved < 0) throw std::runtime_error("cannot capture stderr");
    dup2(fileno(capture), 2);
    action();
    // Flushed while descriptor 2 is still the temporary file; later, buffered output would miss
    // it.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    return read_back(capture);
}

void error_report_test::SetUp() {
    ASSERT_GE(QVEauto_is_v2(QVE_DEFAULT, &was_v2_), 0);
    if (was_v2_ != 0) {
        ASSERT_GE(QVEget_auto2(QVE_DEFAULT, &v2_, &client_data_), 0);
    } else {
        ASSERT_GE(QVEget_auto1(&v1_, &client_data_), 0);
    }
}

void error_report_test::TearDown() {
    if (was_v2_ != 0) {
        QVEset_auto2(QVE_DEFAULT, v2_, client_data_);
    } else {
        QVEset_auto1(v1_, client_data_);
    }
}
