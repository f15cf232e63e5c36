// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What does not depend on how krelvane is invoked or which data library it
// has: the name it gives itself, and what a delete status means.
#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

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

TEST(CommandLine, AnyDeleteStatusThatIsNotNegativeIsSuccess) {
    // krelvane built against a library whose delete returns 1 for success.
    scratch_dir dir;
    write_file(dir / "file", "");
    expect_run(run_process(KRELVANE_STATUS_ONE_PATH, {"krelvane", "file"}, {dir.path()}), 0, "");
    EXPECT_FALSE(exists(dir / "file"));
    write_file(dir / "file", "");
    expect_run(run_process(KRELVANE_STATUS_ONE_PATH, {"krelvane", "-f", "file"}, {dir.path()}), 0,
               "");
    EXPECT_FALSE(exists(dir / "file"));
    // And a failure of that library is still one.
    expect_run(run_process(KRELVANE_STATUS_ONE_PATH, {"krelvane", "file"}, {dir.path()}), 1,
               failure_line("file"));
}
