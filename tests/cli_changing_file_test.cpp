// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What krelvane deletes when the file system changes while it runs: a name
// swapped at a chosen call of the library (call_hooks.cpp, preloaded), a FIFO
// someone waits on, reads that keep being interrupted, and another process
// that keeps renaming files under the name.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include <gtest/gtest.h>

#include "krelvane_run.h"
#include "scratch_dir.h"

namespace {

const std::string text_content = "just some text\n";

// Options that preload the hooks with these settings. A sanitizer's runtime
// must come first among the libraries; it is told that the hooks come first.
process_options hooked(const scratch_dir &dir, const std::vector<std::string> &settings) {
    process_options options{dir.path()};
    options.environment = settings;
    options.environment.push_back(std::string("LD_PRELOAD=") + KRELVANE_TEST_HOOKS);
    const char *asan = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                  ":verify_asan_link_order=0");
    return options;
}

void pause_briefly() {
    const timespec tenth = {0, 100000000};  // 0.1 s
    nanosleep(&tenth, nullptr);
}

std::string swap(const std::string &call, const scratch_dir &dir, const std::string &from,
                 const std::string &to) {
    return "KRELVANE_TEST_SWAP=" + call + ":" + (dir / from) + ":" + (dir / to);
}

}  // namespace

TEST(ChangingFile, ANameSwappedForTextAfterTheChecksIsNotRemoved) {
    // While the signature is read through the open data file, a text file
    // is renamed over its name: the name no longer names the file checked.
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "decoy", text_content);
    expect_run(run_krelvane({"data"}, hooked(dir, {swap("pread", dir, "decoy", "data")})), 1,
               failure_line("data"));
    EXPECT_EQ(read_file(dir / "data"), text_content);
}

TEST(ChangingFile, ANameTurnedIntoAFifoBeforeTheOpenDoesNotMakeItWait) {
    scratch_dir dir;
    make_data_file(dir / "data");
    make_fifo(dir / "fifo");
    expect_run(run_krelvane({"data"}, hooked(dir, {swap("openat", dir, "fifo", "data")})), 1,
               failure_line("data"));
    struct stat st;
    ASSERT_EQ(lstat((dir / "data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(ChangingFile, AReadThatKeepsBeingInterruptedEndsInARefusal) {
    scratch_dir dir;
    make_data_file(dir / "data");
    expect_run(run_krelvane({"data"}, hooked(dir, {"KRELVANE_TEST_PREAD_EINTR=1"})), 1,
               failure_line("data"));
    EXPECT_EQ(read_file(dir / "data"), data_file_content);
}

TEST(ChangingFile, AFifoThatSomeoneWaitsToWriteIsNeverOpened) {
    // Opening the reading end would let the waiting writer go on, into a
    // FIFO that nobody then reads.
    scratch_dir dir;
    const std::string fifo = dir / "fifo";
    make_fifo(fifo);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        const int fd = open(fifo.c_str(), O_WRONLY);  // waits for a reader
        _exit(fd >= 0 ? 0 : 1);
    }
    pause_briefly();
    expect_run(run_krelvane({"fifo"}, {dir.path()}), 1, failure_line("fifo"));
    pause_briefly();
    int status = 0;
    EXPECT_EQ(waitpid(writer, &status, WNOHANG), 0) << "krelvane opened the FIFO";

    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // lets the writer go
    waitpid(writer, &status, 0);
    if (reader >= 0) close(reader);
}

TEST(ChangingFile, ARenamingSwapperNeverGetsATextFileRemoved) {
#if !defined(FD_NONE)
    GTEST_SKIP() << "this system has no funlinkat: a name swapped in the instant between the "
                    "last look-up and the removal is removed (quorvex.h)";
#else
    // Another process keeps swapping a data file and a text file between two
    // names while krelvane deletes one of them. Only the data file may go.
    constexpr int runs = 1000;
    scratch_dir dir;
    const std::string x = dir / "x", y = dir / "y", spare = dir / "spare";
    int deleted = 0;
    for (int run = 0; run < runs; ++run) {
        make_data_file(x);
        write_file(y, text_content);
        const pid_t swapper = fork();
        ASSERT_GE(swapper, 0);
        if (swapper == 0) {
            for (;;) {
                rename(x.c_str(), spare.c_str());
                rename(y.c_str(), x.c_str());
                rename(spare.c_str(), y.c_str());
            }
        }
        const process_result result = run_krelvane({"-f", "x"}, {dir.path()});
        kill(swapper, SIGKILL);
        waitpid(swapper, nullptr, 0);
        ASSERT_TRUE(result.exited);
        if (result.exit_status == 0) ++deleted;

        bool text_left = false;
        for (const std::string &name : {x, y, spare}) {
            if (read_file(name) == text_content) text_left = true;
            unlink(name.c_str());
        }
        ASSERT_TRUE(text_left) << "run " << run << " removed the text file";
    }
    std::cout << "krelvane deleted the data file in " << deleted << " of " << runs << " runs\n";
#endif
}
