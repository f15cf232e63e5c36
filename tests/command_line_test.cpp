// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The two accepted forms of the command line and the usage line for any
// other, as a user meets them. Nothing here needs a data file, so these run
// against any data library.
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

// That none of the files named is deleted needs data files of the stand-in:
// Delete.AMalformedCommandLineDeletesNoneOfTheFilesItNames.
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
