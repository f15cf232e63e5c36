// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What a delete status means for the exit status, whichever data library
// krelvane has.
#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

TEST(ExitStatus, AnyDeleteStatusThatIsNotNegativeIsSuccess) {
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
