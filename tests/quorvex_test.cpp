// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The bundled data library, where krelvane relies on it.
#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

#include "library_state.h"
#include "scratch_dir.h"

namespace {

using DataLibrary = library_test;

// Calls the data library directly to pin down what a delete removes, refuses and records, and how
// a failure reaches the installed handler. Recorded errors are read through printed_default_stack,
// while the automatic report is seen through capture_stderr or a handler's count. The installed
// handler outlives a single call, so the tests lean on library_test to put it back, since the
// counters they install are locals.
TEST_F(DataLibrary, DeletesADataFileAndNothingBeside) {
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "other", "other\n");
    EXPECT_GE(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_FALSE(exists(dir / "data"));
    EXPECT_EQ(read_file(dir / "other"), "other\n");
    EXPECT_EQ(printed_default_stack().find('#'), std::string::npos);
}

TEST_F(DataLibrary, RefusesANullNameAndUnknownAccessProperties) {
    scratch_dir dir;
    make_data_file(dir / "data");
    EXPECT_LT(QVFdelete(nullptr, QVP_DEFAULT), 0);
    // The last value has only bit 40 set, so a check that narrowed it to 32 bits would see 0.
    for (qvid_t properties : {qvid_t{1}, qvid_t{-1}, qvid_t{1} << 40}) {
        EXPECT_LT(QVFdelete((dir / "data").c_str(), properties), 0);
        EXPECT_TRUE(exists(dir / "data"));
    }
}

TEST_F(DataLibrary, AFailureIsRecordedWithTheSystemsReason) {
    scratch_dir dir;
    EXPECT_LT(QVFdelete((dir / "missing").c_str(), QVP_DEFAULT), 0);
    const std::string report = printed_default_stack();
    EXPECT_NE(report.find("QVFdelete"), std::string::npos) << report;
    EXPECT_NE(report.find(std::strerror(ENOENT)), std::string::npos) << report;

    // The failure above left QVFdelete in the report, so its absence after this success shows that
    // the old record was cleared.
    make_data_file(dir / "data");
    EXPECT_GE(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_EQ(printed_default_stack().find("QVFdelete"), std::string::npos)
        << "each delete starts from an empty stack";
}

TEST_F(DataLibrary, ADirectoryPartThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
    scratch_dir dir;
    make_data_file(dir / "data");
    // Here data is a regular file used as a directory, which gives ENOTDIR rather than ENOENT.
    EXPECT_LT(QVFdelete((dir / "data/data").c_str(), QVP_DEFAULT), 0);
    const std::string report = printed_default_stack();
    EXPECT_NE(report.find("cannot open the directory"), std::string::npos) << report;
    EXPECT_NE(report.find(std::strerror(ENOTDIR)), std::string::npos) << report;
    EXPECT_EQ(read_file(dir / "data"), data_file_content);
}

TEST_F(DataLibrary, TheDefaultHandlerPrintsADistinctiveReportOnStandardError) {
    const std::string report = capture_stderr([] { fail_a_library_call(); });
    // With a start position of 0, rfind can match only at the very beginning, so this tests for a
    // prefix.
    EXPECT_EQ(report.rfind("QUORVEX-DIAG: ", 0), 0u) << report;
    EXPECT_NE(report.find("QVFdelete"), std::string::npos) << report;
}

TEST_F(DataLibrary, CallsTheInstalledHandlerOncePerFailureInItsForm) {
    handler_calls v2_calls, v1_calls;
    ASSERT_GE(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &v2_calls), 0);
    fail_a_library_call();
    EXPECT_EQ(v2_calls.count, 1);
    EXPECT_EQ(v2_calls.stack, QVE_DEFAULT);

    ASSERT_GE(QVEset_auto1(counting_handler_v1, &v1_calls), 0);
    fail_a_library_call();
    EXPECT_EQ(v1_calls.count, 1);
    // Still 1 from the first failure: installing the version-1 handler replaced the other one
    // instead of joining it.
    EXPECT_EQ(v2_calls.count, 1);

    scratch_dir dir;
    make_data_file(dir / "data");
    EXPECT_GE(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_EQ(v1_calls.count, 1) << "a success reports nothing";
}

TEST_F(DataLibrary, AGetInTheFormNotInstalledFailsAndWritesNothing) {
    handler_calls calls;
    int marker = 0;
    ASSERT_GE(QVEset_auto1(counting_handler_v1, &calls), 0);
    QVE_auto2_t v2 = counting_handler_v2;
    // The address of marker differs from the installed &calls, so a get that wrote its output
    // before failing would show.
    void *client_data = &marker;
    EXPECT_LT(QVEget_auto2(QVE_DEFAULT, &v2, &client_data), 0);
    EXPECT_EQ(v2, &counting_handler_v2);
    EXPECT_EQ(client_data, &marker);

    ASSERT_GE(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &calls), 0);
    QVE_auto1_t v1 = counting_handler_v1;
    // client_data still holds &marker from the refused get above, so it serves as the sentinel
    // again.
    EXPECT_LT(QVEget_auto1(&v1, &client_data), 0);
    EXPECT_EQ(v1, &counting_handler_v1);
    EXPECT_EQ(client_data, &marker);
}

TEST_F(DataLibrary, OnlyTheDefaultErrorStackExists) {
    uint32_t is_v2 = 7;
    QVE_auto2_t handler = nullptr;
    for (qvid_t stack : {qvid_t{1}, qvid_t{-1}}) {
        EXPECT_LT(QVEauto_is_v2(stack, &is_v2), 0);
        EXPECT_LT(QVEget_auto2(stack, &handler, nullptr), 0);
        EXPECT_LT(QVEset_auto2(stack, nullptr, nullptr), 0);
        EXPECT_LT(QVEprint2(stack, stderr), 0);
    }
    EXPECT_EQ(is_v2, 7u);
    // This needs a non-null version-2 handler in place when the test starts, as the test installs
    // none. Had a refused set reached the default stack, the handler would now be null.
    ASSERT_GE(QVEget_auto2(QVE_DEFAULT, &handler, nullptr), 0);
    EXPECT_NE(handler, nullptr) << "a refused set changed the handler";
}

}  // namespace
