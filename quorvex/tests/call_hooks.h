// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The library's calls that the test hooks (call_hooks.cpp) act at, by the
// names that KRELVANE_TEST_AT gives them, and the order in which one delete
// makes them. Read this before writing a case that changes the file system
// at a call: a change at a call that the run never reaches is never made.
#ifndef QUORVEX_TESTS_CALL_HOOKS_H
#define QUORVEX_TESTS_CALL_HOOKS_H

#include <cstddef>

#include "platform.h"

enum class library_call : unsigned char { open, openat, fstatat, fstat, pread, unlinkat, count };

constexpr std::size_t library_call_count = static_cast<std::size_t>(library_call::count);

// Indexed by library_call.
constexpr const char *library_call_names[] = {"open",  "openat", "fstatat",
                                              "fstat", "pread",  "unlinkat"};
static_assert(sizeof library_call_names / sizeof library_call_names[0] == library_call_count,
              "one name for each call");

// The calls that QVFdelete makes to delete "dir/data", a data file, in this
// order, by the steps of quorvex/src/file_delete.cpp, which says why each is
// made. "fstatat#2" in KRELVANE_TEST_AT is the second fstatat of the list.
// A refusal makes no call after the one that refused it, but for closing
// what it opened (close, which is not hooked).
constexpr library_call calls_of_one_delete[] = {
    library_call::open,     // step 1, dir; a name without a slash makes no such call
    library_call::fstatat,  // step 2, data in dir
    library_call::openat,   // step 3
    library_call::fstat,    // step 4
    library_call::pread,    // step 5, in more than one call if a read is short or interrupted
#if !defined(QUORVEX_HAS_FUNLINKAT)
    library_call::fstatat,  // step 6, the last look-up
#endif
    library_call::unlinkat,  // step 6, the removal (funlinkat where there is one)
};

#endif
