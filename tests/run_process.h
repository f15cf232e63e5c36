// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Runs a program as a separate process and collects what it did.
#ifndef KRELVANE_TESTS_RUN_PROCESS_H
#define KRELVANE_TESTS_RUN_PROCESS_H

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// What the child's standard error is connected to.
enum class error_stream : unsigned char {
    pipe,          // a pipe the test reads
    closed,        // descriptor 2 closed
    broken_pipe,   // a pipe whose reading end is already closed
    full_device,   // /dev/full: every write fails
    size_limited,  // a regular file, with a file-size limit of 0 bytes
};

struct process_options {
    // The child's working directory (empty: the test's own) and its stderr;
    // not explicit, so that a call can give {dir} or {dir, stream}.
    // cppcheck-suppress noExplicitConstructor
    process_options(std::string in_directory = {}, error_stream to = error_stream::pipe)
        : directory(std::move(in_directory)), stderr_to(to) {}

    std::string directory;
    error_stream stderr_to;
    bool unprivileged = false;             // run as unprivileged_user(), so permission checks apply
    std::vector<std::string> environment;  // NAME=VALUE entries added to the test's own
};

// Who an unprivileged child runs as: the test's own user, or, when the
// tests run as root, the user "nobody".
struct user_identity {
    uid_t uid;
    gid_t gid;
};
user_identity unprivileged_user();

struct process_result {
    bool exited = false;     // ended through exit, not a signal
    int exit_status = -1;    // when exited
    int signal_number = 0;   // when killed by a signal
    bool timed_out = false;  // killed by the test after waiting too long
    int exec_error = 0;      // errno of an exec that failed; the child then exits 127
    std::string out;         // everything written to standard output
    std::string err;         // everything written to standard error (pipe only)
};

// Runs `program` with exactly `argv` as its argument vector (argv[0] included,
// so an empty vector starts it with no arguments at all).
process_result run_process(const std::string &program, const std::vector<std::string> &argv,
                           const process_options &options = {});

#endif
