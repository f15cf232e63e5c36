// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The stand-in called in the test's own process: what its header promises.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "data_files.h"
#include "error_report_fixture.h"
#include "platform.h"
#include "run_process.h"
#include "scratch_dir.h"

namespace {

using DataLibrary = error_report_test;

// What the library prints of its default error stack.
std::string printed_default_stack() {
    FILE *stream = std::tmpfile();
    if (stream == nullptr) throw std::runtime_error("tmpfile failed");
    EXPECT_EQ(QVEprint2(QVE_DEFAULT, stream), 0);
    return read_back(stream);
}

// The one record that a refusal leaves, as QVEprint2 prints it.
std::string record_of(const std::string &description, int reason = 0) {
    return "QUORVEX-DIAG: error stack of the Quorvex data library, 1 record(s):\n"
           "QUORVEX-DIAG:   #0 QVFdelete: " +
           description + (reason != 0 ? std::string(": ") + std::strerror(reason) : "") + "\n";
}

// How many descriptors the process has open.
int open_descriptors() {
    int count = 0;
    const long limit = sysconf(_SC_OPEN_MAX);
    for (int fd = 0; fd < (limit > 0 && limit < 4096 ? limit : 4096); ++fd) {
        if (fcntl(fd, F_GETFD) != -1) ++count;
    }
    return count;
}

// For its lifetime, the process acts as an unprivileged user (the tests'
// own, or "nobody" under root), so that permissions are checked.
class unprivileged_at_call {
public:
    unprivileged_at_call() : was_(geteuid()), was_group_(getegid()) {
        const user_identity user = unprivileged_user();
        if (setegid(user.gid) != 0 || seteuid(user.uid) != 0) {
            ADD_FAILURE() << "cannot act as uid " << user.uid;
        }
    }
    ~unprivileged_at_call() {
        if (seteuid(was_) != 0 || setegid(was_group_) != 0) std::abort();
    }
    unprivileged_at_call(const unprivileged_at_call &) = delete;
    unprivileged_at_call &operator=(const unprivileged_at_call &) = delete;

private:
    uid_t was_;
    gid_t was_group_;
};

TEST_F(DataLibrary, DeletesADataFileAndNothingBeside) {
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "other", "other\n");
    EXPECT_EQ(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_FALSE(exists(dir / "data"));
    EXPECT_EQ(read_file(dir / "other"), "other\n");
    EXPECT_EQ(printed_default_stack().find('#'), std::string::npos);
}

TEST_F(DataLibrary, RefusesANullNameAndUnknownAccessProperties) {
    scratch_dir dir;
    make_data_file(dir / "data");
    EXPECT_EQ(QVFdelete(nullptr, QVP_DEFAULT), -1);
    for (qvid_t properties : {qvid_t{1}, qvid_t{-1}, qvid_t{1} << 40}) {
        EXPECT_EQ(QVFdelete((dir / "data").c_str(), properties), -1);
        EXPECT_TRUE(exists(dir / "data"));
    }
}

TEST_F(DataLibrary, AFailureIsRecordedWithTheSystemsReason) {
    scratch_dir dir;
    EXPECT_EQ(QVFdelete((dir / "missing").c_str(), QVP_DEFAULT), -1);
    const std::string report = printed_default_stack();
    EXPECT_NE(report.find("QVFdelete"), std::string::npos) << report;
    EXPECT_NE(report.find(std::strerror(ENOENT)), std::string::npos) << report;

    make_data_file(dir / "data");
    EXPECT_EQ(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_EQ(printed_default_stack().find("QVFdelete"), std::string::npos)
        << "each delete starts from an empty stack";
}

TEST_F(DataLibrary, ADirectoryPartThatCannotBeOpenedIsRefusedWithTheSystemsReason) {
    scratch_dir dir;
    make_data_file(dir / "data");
    EXPECT_EQ(QVFdelete((dir / "data/data").c_str(), QVP_DEFAULT), -1);
    const std::string report = printed_default_stack();
    EXPECT_NE(report.find("cannot open the directory"), std::string::npos) << report;
    EXPECT_NE(report.find(std::strerror(ENOTDIR)), std::string::npos) << report;
    EXPECT_EQ(read_file(dir / "data"), data_file_content);
}

TEST_F(DataLibrary, ARefusalRecordsTheSystemsOwnReasonForTheCallThatFailed) {
    // Each refused at a different call of the library, and for a reason
    // other than the commonest, as an unprivileged user but for the read.
    scratch_dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);  // open to the user below
    make_data_file(dir / "unreadable");
    ASSERT_EQ(chmod((dir / "unreadable").c_str(), 0), 0);
    make_dir(dir / "locked");
    make_data_file(dir / "locked/data");
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
    struct reason_case {
        std::string what, name, record;
        int reason;
        bool as_user;
    };
    std::vector<reason_case> cases = {
        {"the look-up of a name too long", dir / std::string(300, 'n'), "cannot look up the file",
         ENAMETOOLONG, true},
        {"the open of a file that may not be read", dir / "unreadable", "cannot open the file",
         EACCES, true},
        {"the removal from a directory that may not be written", dir / "locked/data",
         "cannot remove the file", EACCES, true},
    };
#if defined(__linux__)
    // A regular file whose first bytes the system cannot read: the process's
    // memory at address 0.
    cases.push_back({"the read of a file the system cannot read", "/proc/self/mem",
                     "cannot read the file", EIO, false});
#endif
    for (const reason_case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.as_user) {
            const unprivileged_at_call as_user;
            EXPECT_EQ(QVFdelete(c.name.c_str(), QVP_DEFAULT), -1);
        } else {
            EXPECT_EQ(QVFdelete(c.name.c_str(), QVP_DEFAULT), -1);
        }
        EXPECT_EQ(printed_default_stack(), record_of(c.record, c.reason));
    }
    EXPECT_TRUE(exists(dir / "unreadable"));
    EXPECT_EQ(read_file(dir / "locked/data"), data_file_content);
}

TEST_F(DataLibrary, LeavesNoDescriptorOpenWhereverItStops) {
    // A program that deletes many files would run out of descriptors.
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "text", text_content);
    write_file(dir / "short", signature_text().substr(0, 3));
    make_dir(dir / "sub");
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);  // no report of the refusals
    const std::string names[] = {
        dir / "data",     // deleted
        dir / "text",     // refused after the open, at the signature
        dir / "short",    // refused after the open, at the read
        dir / "sub",      // refused at the first look-up: a directory
        dir / "missing",  // refused at the first look-up: nothing there
        dir / "text/x",   // refused at the directory's open
    };
    const int before = open_descriptors();
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        QVFdelete(name.c_str(), QVP_DEFAULT);
        EXPECT_EQ(open_descriptors(), before) << "a descriptor was left open";
    }
    EXPECT_FALSE(exists(dir / "data"));
}

TEST_F(DataLibrary, PrintingToNoStreamFailsCleanly) {
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    fail_a_library_call();  // a record to print
    EXPECT_EQ(QVEprint2(QVE_DEFAULT, nullptr), -1);
}

TEST_F(DataLibrary, TheDefaultHandlerPrintsADistinctiveReportOnStandardError) {
    const std::string report = capture_stderr([] { fail_a_library_call(); });
    EXPECT_EQ(report.rfind("QUORVEX-DIAG: ", 0), 0u) << report;
    EXPECT_NE(report.find("QVFdelete"), std::string::npos) << report;
    EXPECT_EQ(report, printed_default_stack());
}

TEST_F(DataLibrary, TheDefaultHandlerPrintsToTheStreamGivenAsItsClientData) {
    QVE_auto2_t library_handler = nullptr;
    ASSERT_EQ(QVEget_auto2(QVE_DEFAULT, &library_handler, nullptr), 0);
    FILE *stream = std::tmpfile();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, library_handler, stream), 0);
    EXPECT_EQ(capture_stderr([] { fail_a_library_call(); }), "");
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    EXPECT_EQ(read_back(stream), printed_default_stack());
}

TEST_F(DataLibrary, PrintingToAStreamWhoseWritesFailStillReturnsZero) {
    // Closed however the test ends, an assertion's early return included.
    const std::unique_ptr<FILE, int (*)(FILE *)> full(std::fopen("/dev/full", "w"), std::fclose);
    if (full == nullptr) GTEST_SKIP() << "no /dev/full here, whose every write fails";
    std::setvbuf(full.get(), nullptr, _IONBF, 0);  // each write fails inside the call
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    fail_a_library_call();
    EXPECT_EQ(QVEprint2(QVE_DEFAULT, full.get()), 0);
    EXPECT_NE(std::ferror(full.get()), 0) << "the writes did not fail";
}

TEST_F(DataLibrary, CallsTheInstalledHandlerOncePerFailureInItsForm) {
    handler_calls v2_calls, v1_calls;
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &v2_calls), 0);
    fail_a_library_call();
    EXPECT_EQ(v2_calls.count, 1);
    EXPECT_EQ(v2_calls.stack, QVE_DEFAULT);

    ASSERT_EQ(QVEset_auto1(counting_handler_v1, &v1_calls), 0);
    fail_a_library_call();
    EXPECT_EQ(v1_calls.count, 1);
    EXPECT_EQ(v2_calls.count, 1);

    scratch_dir dir;
    make_data_file(dir / "data");
    EXPECT_EQ(QVFdelete((dir / "data").c_str(), QVP_DEFAULT), 0);
    EXPECT_EQ(v1_calls.count, 1) << "a success reports nothing";
}

TEST_F(DataLibrary, AGetInTheFormNotInstalledFailsAndWritesNothing) {
    handler_calls calls;
    int marker = 0;
    ASSERT_EQ(QVEset_auto1(counting_handler_v1, &calls), 0);
    QVE_auto2_t v2 = counting_handler_v2;
    void *client_data = &marker;
    EXPECT_EQ(QVEget_auto2(QVE_DEFAULT, &v2, &client_data), -1);
    EXPECT_EQ(v2, &counting_handler_v2);
    EXPECT_EQ(client_data, &marker);

    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, counting_handler_v2, &calls), 0);
    QVE_auto1_t v1 = counting_handler_v1;
    EXPECT_EQ(QVEget_auto1(&v1, &client_data), -1);
    EXPECT_EQ(v1, &counting_handler_v1);
    EXPECT_EQ(client_data, &marker);
}

TEST_F(DataLibrary, OnlyTheDefaultErrorStackExists) {
    uint32_t is_v2 = 7;
    QVE_auto2_t handler = nullptr;
    for (qvid_t stack : {qvid_t{1}, qvid_t{-1}}) {
        EXPECT_EQ(QVEauto_is_v2(stack, &is_v2), -1);
        EXPECT_EQ(QVEget_auto2(stack, &handler, nullptr), -1);
        EXPECT_EQ(QVEset_auto2(stack, nullptr, nullptr), -1);
        EXPECT_EQ(QVEprint2(stack, stderr), -1);
    }
    EXPECT_EQ(is_v2, 7u);
    ASSERT_EQ(QVEget_auto2(QVE_DEFAULT, &handler, nullptr), 0);
    EXPECT_NE(handler, nullptr) << "a refused set changed the handler";
}

TEST_F(DataLibrary, EachRefusalReturnsMinusOneAndRecordsWhatWasRefusedAndWhy) {
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "text", text_content);
    write_file(dir / "short", signature_text().substr(0, 7));
    make_dir(dir / "sub");
    make_fifo(dir / "fifo");
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    // A directory part as long as the buffer that takes it, or longer, is
    // refused before any call: the system is not asked, so the reason is
    // the library's own.
    const std::string long_directory(QUORVEX_PATH_MAX, 'd');
    struct refusal_case {
        std::string what;
        const char *name;
        qvid_t properties;
        std::string record;
    };
    const std::string name_under_data = dir / "data/x", text = dir / "text",
                      short_file = dir / "short", sub = dir / "sub", fifo = dir / "fifo",
                      missing = dir / "missing", slash = dir / "data/",
                      too_long = long_directory + "/data", longer = long_directory + "d/data",
                      data = dir / "data";
    const refusal_case cases[] = {
        {"no name", nullptr, QVP_DEFAULT, record_of("no file name given")},
        {"an empty name", "", QVP_DEFAULT, record_of("empty file name", ENOENT)},
        {"unknown access properties", data.c_str(), 1, record_of("unknown access property list")},
        {"nothing there", missing.c_str(), QVP_DEFAULT,
         record_of("cannot look up the file", ENOENT)},
        {"a directory", sub.c_str(), QVP_DEFAULT, record_of("not a regular file")},
        {"a FIFO", fifo.c_str(), QVP_DEFAULT, record_of("not a regular file")},
        {"a text file", text.c_str(), QVP_DEFAULT,
         record_of("not a data file: the signature does not match")},
        {"a file shorter than the signature", short_file.c_str(), QVP_DEFAULT,
         record_of("too short to be a data file")},
        {"a name under a file", name_under_data.c_str(), QVP_DEFAULT,
         record_of("cannot open the directory", ENOTDIR)},
        {"a trailing slash", slash.c_str(), QVP_DEFAULT,
         record_of("the name ends in a slash, so it is not a file")},
        {"a directory part as long as the buffer", too_long.c_str(), QVP_DEFAULT,
         record_of("cannot open the directory", ENAMETOOLONG)},
        {"a directory part longer than the buffer", longer.c_str(), QVP_DEFAULT,
         record_of("cannot open the directory", ENAMETOOLONG)},
    };
    for (const refusal_case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QVFdelete(c.name, c.properties), -1);
        EXPECT_EQ(printed_default_stack(), c.record);
    }
    EXPECT_EQ(read_file(dir / "data"), data_file_content);
    EXPECT_EQ(QVFdelete(data.c_str(), QVP_DEFAULT), 0);
}

TEST_F(DataLibrary, ANullArgumentGivesEachCallItsDocumentedOutcome) {
    // A null where a call writes a result: QVEauto_is_v2 and QVEprint2 fail;
    // the gets skip it and succeed; a null handler is one to install.
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    EXPECT_EQ(QVEauto_is_v2(QVE_DEFAULT, nullptr), -1);
    EXPECT_EQ(QVEget_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    EXPECT_EQ(QVEprint2(QVE_DEFAULT, nullptr), -1);
    EXPECT_EQ(QVEset_auto1(nullptr, nullptr), 0);
    EXPECT_EQ(QVEget_auto1(nullptr, nullptr), 0);
    EXPECT_EQ(QVFdelete(nullptr, QVP_DEFAULT), -1);
}

#if defined(QUORVEX_HAS_FUNLINKAT)
TEST_F(DataLibrary, WithFunlinkatATextFileThatAnotherProcessKeepsSwappingInIsNeverRemoved) {
    // Another process keeps swapping a data file and a text file between two
    // names while the call deletes one of them, called again until it
    // removes something, in each of a thousand runs. Only the data file may
    // go. Without funlinkat a text file renamed to the name between the last
    // look-up and the removal is removed (quorvex.h), which a thousand runs
    // are many times enough to show; bench/ measures how often this swapper
    // wins that race through krelvane. In the test's own process each run
    // costs a fork and a few calls, not a program started.
    // The refusals on the way print nothing.
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    constexpr int runs = 1000;
    constexpr int calls_at_most = 100000;
    scratch_dir dir;
    const std::string x = dir / "x", y = dir / "y", spare = dir / "spare";
    for (int run = 0; run < runs; ++run) {
        make_data_file(x);
        write_file(y, text_content);
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t swapper = fork();
        ASSERT_GE(swapper, 0);
        if (swapper == 0) {
            close(ready[0]);
            keep_swapping(x.c_str(), y.c_str(), spare.c_str(), ready[1]);
        }
        close(ready[1]);
        char byte = 0;
        const bool swapping = read(ready[0], &byte, 1) == 1;
        close(ready[0]);
        bool removed = false;
        for (int call = 0; swapping && !removed && call < calls_at_most; ++call) {
            removed = QVFdelete(x.c_str(), QVP_DEFAULT) == 0;
        }
        kill(swapper, SIGKILL);
        waitpid(swapper, nullptr, 0);
        ASSERT_TRUE(swapping) << "the swapper did not start";
        ASSERT_TRUE(removed) << "run " << run << ": no call removed anything";

        bool text_left = false;
        for (const std::string &name : {x, y, spare}) {
            if (read_file(name) == text_content) text_left = true;
            unlink(name.c_str());
        }
        ASSERT_TRUE(text_left) << "run " << run << " removed the text file";
    }
}
#endif

TEST_F(DataLibrary, TheErrorReportCallsLeaveTheStackAsTheyFindIt) {
    // So that what a silenced call recorded is still there once its handler
    // is back.
    ASSERT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    ASSERT_EQ(fail_a_library_call(), -1);
    const std::string recorded = printed_default_stack();
    ASSERT_NE(recorded.find("QVFdelete"), std::string::npos) << recorded;
    uint32_t is_v2 = 0;
    QVE_auto2_t v2 = nullptr;
    QVE_auto1_t v1 = nullptr;
    void *client_data = nullptr;
    EXPECT_EQ(QVEauto_is_v2(QVE_DEFAULT, &is_v2), 0);
    EXPECT_EQ(QVEget_auto2(QVE_DEFAULT, &v2, &client_data), 0);
    EXPECT_EQ(QVEset_auto1(nullptr, nullptr), 0);
    EXPECT_EQ(QVEget_auto1(&v1, &client_data), 0);
    EXPECT_EQ(QVEset_auto2(QVE_DEFAULT, nullptr, nullptr), 0);
    EXPECT_EQ(printed_default_stack(), recorded);
}

}  // namespace
