// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// In-process helpers for tests that call the data library directly.
#ifndef KRELVANE_TESTS_LIBRARY_STATE_H
#define KRELVANE_TESTS_LIBRARY_STATE_H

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

// Makes a call of the library fail in a way the tests can rely on.
qvstatus_t fail_a_library_call();

// What the library prints of its default error stack.
std::string printed_default_stack();

// What `action` writes to descriptor 2.
std::string capture_stderr(const std::function<void()> &action);

// Puts back the handler the library had when the test began, whatever the
// test installed meanwhile.
class library_test : public ::testing::Test {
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
