// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Runs the built krelvane and describes what a run is expected to show.
#ifndef KRELVANE_TESTS_KRELVANE_RUN_H
#define KRELVANE_TESTS_KRELVANE_RUN_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.h"

// The messages, as tests/messages.txt gives them.
extern const std::string usage_line;

inline std::string failure_line(const std::string &name) {
    return KRELVANE_FAILURE_BEFORE_NAME + name + KRELVANE_FAILURE_AFTER_NAME "\n";
}

// The built krelvane, or, for a run that drops root, a copy of it in a
// directory every user can search: the build tree may lie where the
// unprivileged user cannot reach it.
const std::string &krelvane_for(const process_options &options);

// Runs krelvane with these operands (its own name goes first).
inline process_result run_krelvane(const std::vector<std::string> &operands,
                                   const process_options &options = {}) {
    std::vector<std::string> argv{"krelvane"};
    argv.insert(argv.end(), operands.begin(), operands.end());
    return run_process(krelvane_for(options), argv, options);
}

// A run that ended normally with this status and exactly these bytes on
// standard error, and nothing on standard output.
inline void expect_run(const process_result &run, int status, const std::string &err) {
    EXPECT_FALSE(run.timed_out);
    EXPECT_TRUE(run.exited) << "killed by signal " << run.signal_number;
    EXPECT_EQ(run.exit_status, status);
    EXPECT_EQ(run.err, err);
    EXPECT_EQ(run.out, "");
}

#endif
