// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// A fixture for tests that call the data library's automatic report in
// their own process: it puts the installed handler back after each test.
// With it, handlers that count their calls, a call that fails, and a
// capture of standard error. It uses only the calls krelvane makes.
#ifndef KRELVANE_TESTS_ERROR_REPORT_FIXTURE_H
#define KRELVANE_TESTS_ERROR_REPORT_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "quorvex.h"

// Counts the calls of a test handler and keeps what it was given.
struct handler_calls {
    int count = 0;
    qvid_t stack = -1;
};

qvstatus_t counting_handler_v2(qvid_t stack, void *client_data);
qvstatus_t counting_handler_v1(void *client_data);

// Makes a call of the library fail in a way the tests can rely on: a delete
// of a name under a directory that does not exist.
qvstatus_t fail_a_library_call();

// What `action` writes to descriptor 2.
std::string capture_stderr(const std::function<void()> &action);

// Puts back the handler the library had when the test began, whatever the
// test installed meanwhile.
class error_report_test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    uint32_t was_v2_ = 1;
    QVE_auto2_t v2_ = nullptr;
    QVE_auto1_t v1_ = nullptr;
    void *client_data_ = nullptr;
};

#endif
