// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The test hooks themselves: the calls they see are those call_hooks.h
// lists, and a setting they cannot read ends the run.
#include <signal.h>

#include <gtest/gtest.h>

#include "call_hooks.h"
#include "data_files.h"
#include "hooked_run.h"
#include "krelvane_run.h"
#include "scratch_dir.h"

TEST(CallHooks, OneDeleteMakesTheCallsThatCallHooksHLists) {
    scratch_dir dir;
    make_dir(dir / "dir");
    make_data_file(dir / "dir/data");
    const process_options options = recording_calls(hooked(dir, {}), dir / "calls");
    expect_run(run_krelvane({"dir/data"}, options), 0, "");
    EXPECT_FALSE(exists(dir / "dir/data"));
    std::string listed;
    for (const library_call call : calls_of_one_delete) {
        listed += std::string(library_call_names[static_cast<std::size_t>(call)]) + "\n";
    }
    EXPECT_EQ(read_file(dir / "calls"), listed);
}

TEST(CallHooks, AnEntryThatCannotBeReadEndsTheRunAndIsNamed) {
    // Each would otherwise be taken as something it does not say, or
    // silently do nothing; the run ends before the library is called.
    const char *const entries[] = {
        "pread#*:fail:EINTR", "pread:fail:0",     "pread:fail:-4",    "pread:fail:4x",
        "pread:at-most:0",    "pread:at-most:1k", "openat:at-most:1", "pread#0:fail:4",
        "pread#x:fail:4",     "pread#2x:fail:4",  "read:fail:4",      "pread:fail:4:4",
        "pread:rename:a",     "pread:swap:a:b",   "pread:fail",       "fstat:rename-after:a",
    };
    for (const char *const entry : entries) {
        SCOPED_TRACE(entry);
        scratch_dir dir;
        make_data_file(dir / "data");
        const process_result run = run_krelvane({"data"}, hooked(dir, {entry}));
        EXPECT_FALSE(run.exited);
        EXPECT_EQ(run.signal_number, SIGABRT);
        EXPECT_EQ(
            run.err.rfind(std::string("krelvane test hooks: cannot read KRELVANE_TEST_AT entry ") +
                              entry + ": ",
                          0),
            0u)
            << run.err;
        EXPECT_EQ(read_file(dir / "data"), data_file_content);
    }
}
