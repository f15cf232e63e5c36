// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The two accepted forms of the command line and the usage line for any
// other, as a user meets them. The only data files here are copies of the
// shipped sample, so these run against any data library.
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

namespace {

// Operand lists that are not one of the two accepted forms.
const std::vector<std::vector<std::string>> malformed_command_lines = {
    {},
    {"data", "-f"},  // the option is only recognised in first place
    {"-F", "data"},
    {"--f", "data"},
    {"-ff", "data"},
    {"-fdata", "data"},
    {"-f ", "data"},
    {"--", "data"},
    {"-", "data"},
    {"", "data"},
    {"data", "data"},
    {"-f", "data", "data"},
    {"-f", "-f", "-f"},
    {"data", "data", "data"},
    {"a", "b", "c", "d"},
};

}  // namespace

TEST(CommandLine, MalformedFormsGiveTheUsageLineAndStatusOne) {
    scratch_dir dir;
    for (const auto &operands : malformed_command_lines) {
        SCOPED_TRACE(::testing::PrintToString(operands));
        expect_run(run_krelvane(operands, {dir.path()}), 1, usage_line);
    }
}

TEST(CommandLine, NoArgumentVectorAtAllGivesTheUsageLine) {
    const process_result run = run_process(KRELVANE_PATH, {});
    if (run.exec_error == EINVAL) {
        GTEST_SKIP() << "this system refuses to start a program with no argument vector "
                        "(execve: EINVAL), so krelvane never meets one";
    }
    EXPECT_EQ(run.exec_error, 0);
    expect_run(run, 1, usage_line);
}

TEST(CommandLine, TheUsageLineNamesKrelvaneWhateverNameItWasInvokedBy) {
    scratch_dir dir;
    for (const std::string invoked_as : {"/usr/local/bin/krelvane", "rm", "-f", "%s%n", " "}) {
        for (const std::vector<std::string> &operands : malformed_command_lines) {
            std::vector<std::string> argv = {invoked_as};
            argv.insert(argv.end(), operands.begin(), operands.end());
            SCOPED_TRACE(::testing::PrintToString(argv));
            expect_run(run_process(KRELVANE_PATH, argv, {dir.path()}), 1, usage_line);
        }
    }
}

TEST(CommandLine, AMalformedCommandLineDeletesNoneOfTheFilesItNames) {
    scratch_dir dir;
    std::set<std::string> names;
    for (const auto &operands : malformed_command_lines) {
        for (const auto &operand : operands) {
            if (!operand.empty()) names.insert(operand);
        }
    }
    const std::string sample = read_file(SAMPLE_DATA_FILE);
    for (const auto &name : names) write_file(dir / name, sample);
    for (const auto &operands : malformed_command_lines) {
        SCOPED_TRACE(::testing::PrintToString(operands));
        expect_run(run_krelvane(operands, {dir.path()}), 1, usage_line);
    }
    for (const auto &name : names) EXPECT_TRUE(exists(dir / name)) << name;
}
