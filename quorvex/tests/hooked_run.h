// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Runs of krelvane with the test hooks preloaded (call_hooks.cpp), which
// change the file system, or the outcome of a call, at a chosen call of the
// library (call_hooks.h lists the calls and their order).
#ifndef QUORVEX_TESTS_HOOKED_RUN_H
#define QUORVEX_TESTS_HOOKED_RUN_H

#include <cstdlib>
#include <string>
#include <vector>

#include "run_process.h"
#include "scratch_dir.h"

// Options that preload the hooks, to make these changes, in krelvane run in
// `dir`. A sanitizer's runtime must come first among the libraries; it is
// told that the hooks come first.
inline process_options hooked(const scratch_dir &dir, const std::vector<std::string> &changes) {
    std::string setting;
    for (const std::string &c : changes) setting += (setting.empty() ? "" : ";") + c;
    process_options options{dir.path()};
    options.environment = {"KRELVANE_TEST_AT=" + setting,
                           std::string("LD_PRELOAD=") + KRELVANE_TEST_HOOKS};
    const char *asan = std::getenv("ASAN_OPTIONS");
    options.environment.push_back(std::string("ASAN_OPTIONS=") + (asan != nullptr ? asan : "") +
                                  ":verify_asan_link_order=0");
    return options;
}

// The same options, with the hooks writing the name of each call made, one a
// line, to `file` (made here, so that its mode is the tests' own).
inline process_options recording_calls(process_options options, const std::string &file) {
    write_file(file, "");
    options.environment.push_back("KRELVANE_TEST_CALLS=" + file);
    return options;
}

// Right before `call` (as "pread" or "fstatat#2"), renames `from` over `to`,
// both relative to krelvane's working directory.
inline std::string rename_at(const std::string &call, const std::string &from,
                             const std::string &to) {
    return call + ":rename:" + from + ":" + to;
}

// The same, right after `call` has returned.
inline std::string rename_after(const std::string &call, const std::string &from,
                                const std::string &to) {
    return call + ":rename-after:" + from + ":" + to;
}

// Right before `call`, exchanges `a` and `b`.
inline std::string exchange_at(const std::string &call, const std::string &a,
                               const std::string &b) {
    return call + ":exchange:" + a + ":" + b;
}

// Right before `call`, mounts `from` on `to` (Linux only).
inline std::string bind_at(const std::string &call, const std::string &from,
                           const std::string &to) {
    return call + ":bind:" + from + ":" + to;
}

// Right before `call`, makes a FIFO at `path`.
inline std::string mkfifo_at(const std::string &call, const std::string &path) {
    return call + ":mkfifo:" + path;
}

// Right before `call`, a child starts a new program, which writes to `file`
// the descriptors from 3 to 9 that it was left open, one a line.
inline std::string list_descriptors_at(const std::string &call, const std::string &file) {
    return call + ":list-descriptors:" + file;
}

// `call` is not made, and fails with `error`.
inline std::string fail_at(const std::string &call, int error) {
    return call + ":fail:" + std::to_string(error);
}

#endif
