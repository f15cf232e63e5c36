// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The error-report bracket against the data library krelvane is built with:
// silent inside, and exactly the handler that was there before once it
// closes.
#include "error_report_bracket.h"

#include <gtest/gtest.h>

#include "error_report_fixture.h"

namespace {

using ErrorReportBracket = error_report_test;

// The bracket of krelvane around one failing call.
void bracketed_failure() {
    saved_error_report saved;
    open_error_report_bracket(saved);
    EXPECT_LT(fail_a_library_call(), 0);
    close_error_report_bracket(saved);
}

TEST_F(ErrorReportBracket, AVersion2HandlerComesBackWithItsClientData) {
    handler_calls calls;
    ASSERT_GE(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &calls), 0);

    bracketed_failure();
    EXPECT_EQ(calls.count, 0);

    uint32_t is_v2 = 0;
    QVE_auto2_t handler = nullptr;
    void *client_data = nullptr;
    ASSERT_GE(QVEauto_is_v2(QVE_DEFAULT, &is_v2), 0);
    EXPECT_NE(is_v2, 0u);
    ASSERT_GE(QVEget_auto2(QVE_DEFAULT, &handler, &client_data), 0);
    EXPECT_EQ(handler, &counting_handler_v2);
    EXPECT_EQ(client_data, &calls);

    fail_a_library_call();
    EXPECT_EQ(calls.count, 1);
    EXPECT_EQ(calls.stack, QVE_DEFAULT);
}

TEST_F(ErrorReportBracket, AVersion1HandlerComesBackThroughItsOwnInterface) {
    handler_calls calls;
    ASSERT_GE(QVEset_auto1(counting_handler_v1, &calls), 0);

    bracketed_failure();
    EXPECT_EQ(calls.count, 0);

    // Had the bracket gone through the version-2 calls, the slot would now
    // hold a version-2 handler.
    uint32_t is_v2 = 1;
    QVE_auto1_t handler = nullptr;
    void *client_data = nullptr;
    ASSERT_GE(QVEauto_is_v2(QVE_DEFAULT, &is_v2), 0);
    EXPECT_EQ(is_v2, 0u);
    ASSERT_GE(QVEget_auto1(&handler, &client_data), 0);
    EXPECT_EQ(handler, &counting_handler_v1);
    EXPECT_EQ(client_data, &calls);

    fail_a_library_call();
    EXPECT_EQ(calls.count, 1);
}

TEST_F(ErrorReportBracket, SilencesEachFormThroughThatFormsOwnCalls) {
    // Inside the bracket the slot holds a null handler of the form that was
    // installed: a version-1 handler silenced through QVEset_auto2 would
    // leave a version-2 form there.
    handler_calls calls;
    for (const bool v2 : {true, false}) {
        SCOPED_TRACE(v2 ? "a version-2 handler" : "a version-1 handler");
        if (v2) {
            ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &calls), 0);
        } else {
            ASSERT_EQ(QVEset_auto1(counting_handler_v1, &calls), 0);
        }
        saved_error_report saved;
        open_error_report_bracket(saved);
        uint32_t is_v2 = v2 ? 0 : 1;
        void *client_data = &calls;
        EXPECT_EQ(QVEauto_is_v2(QVE_DEFAULT, &is_v2), 0);
        EXPECT_EQ(is_v2 != 0, v2);
        if (v2) {
            QVE_auto2_t handler = counting_handler_v2;
            EXPECT_EQ(QVEget_auto2(QVE_DEFAULT, &handler, &client_data), 0);
            EXPECT_EQ(handler, nullptr);
        } else {
            QVE_auto1_t handler = counting_handler_v1;
            EXPECT_EQ(QVEget_auto1(&handler, &client_data), 0);
            EXPECT_EQ(handler, nullptr);
        }
        EXPECT_EQ(client_data, nullptr);
        close_error_report_bracket(saved);
    }
    EXPECT_EQ(calls.count, 0);
}

TEST_F(ErrorReportBracket, ANullHandlerStaysNullInEitherForm) {
    ASSERT_GE(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    bracketed_failure();
    QVE_auto2_t v2 = counting_handler_v2;
    void *client_data = nullptr;
    ASSERT_GE(QVEget_auto2(QVE_DEFAULT, &v2, &client_data), 0);
    EXPECT_EQ(v2, nullptr);

    ASSERT_GE(QVEset_auto1(nullptr, nullptr), 0);
    bracketed_failure();
    QVE_auto1_t v1 = counting_handler_v1;
    ASSERT_GE(QVEget_auto1(&v1, &client_data), 0);
    EXPECT_EQ(v1, nullptr);
}

TEST_F(ErrorReportBracket, TheDefaultReportIsSilentInsideAndSpeaksAgainAfter) {
    EXPECT_EQ(capture_stderr(bracketed_failure), "");
    EXPECT_NE(capture_stderr([] { fail_a_library_call(); }), "");
}

}  // namespace
