// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The failure line, exactly as a user meets it, and what an unwritable
// standard error does to a run. Nothing here needs a data file, so these run
// against any data library.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

TEST(Messages, AFailedDeleteNamesTheOperandExactly) {
    struct failure_case {
        std::vector<std::string> operands;
        std::string err;
    };
    const std::vector<failure_case> cases = {
        {{"missing"}, failure_line("missing")},
        {{"-f"}, failure_line("-f")},  // one operand is always the name
        {{"--"}, failure_line("--")},
        {{"-x"}, failure_line("-x")},
        {{""}, failure_line("")},
        {{"100%s%n%d%%"}, failure_line("100%s%n%d%%")},
        {{"two words\nand a line"}, failure_line("two words\nand a line")},
        {{"\xff\xfe\x01"}, failure_line("\xff\xfe\x01")},
        {{"missing/"}, failure_line("missing/")},
        {{"-f", "missing"}, ""},
        {{"-f", "-f"}, ""},
        {{"-f", ""}, ""},
        {{"-f", "100%s%n"}, ""},
    };
    scratch_dir dir;
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.operands));
        expect_run(run_krelvane(c.operands, {dir.path()}), 1, c.err);
    }
}

TEST(Messages, AnUnwritableStandardErrorNeitherKillsNorChangesTheStatus) {
    std::vector<error_stream> states = {error_stream::closed, error_stream::broken_pipe,
                                        error_stream::size_limited};
    if (access("/dev/full", W_OK) == 0) states.push_back(error_stream::full_device);
    const std::vector<std::string> runs[] = {{}, {"missing"}, {"-f", "missing"}};
    scratch_dir dir;
    for (error_stream state : states) {
        for (const auto &operands : runs) {
            SCOPED_TRACE(::testing::PrintToString(operands) + " stderr state " +
                         std::to_string(static_cast<int>(state)));
            expect_run(run_krelvane(operands, {dir.path(), state}), 1, "");
        }
    }
}
