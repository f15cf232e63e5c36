// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The library's calls that the test hooks (call_hooks.cpp) act at, by the
// names that KRELVANE_TEST_AT gives them, and the order in which one delete
// makes them. Read this before writing a case that changes the file system
// at a call: a change at a call that the run never reaches is never made.
#ifndef KRELVANE_TESTS_CALL_HOOKS_H
#define KRELVANE_TESTS_CALL_HOOKS_H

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
// order. "fstatat#2" in KRELVANE_TEST_AT is the second fstatat of the list.
// A refusal makes no call after the one that refused it, but for closing
// what it opened (close, which is not hooked).
constexpr library_call calls_of_one_delete[] = {
    // dir, the directory part, opened once, for search alone where the
    // system can. A name without a slash makes no such call: the working
    // directory serves.
    library_call::open,
    // data in dir, the first look-up, not following a link: only a regular
    // file goes on.
    library_call::fstatat,
    // data in dir, read-only, not following a link, and not waiting.
    library_call::openat,
    // The file opened: it must be a regular file; its device and inode number
    // are kept.
    library_call::fstat,
    // Its first eight bytes, the signature (in more than one call if a read
    // returns fewer bytes or is interrupted).
    library_call::pread,
#if !defined(QUORVEX_HAS_FUNLINKAT)
    // data in dir, the last look-up: it must still name the file opened.
    library_call::fstatat,
#endif
    // data in dir, the removal. Where there is funlinkat (FreeBSD), it is
    // that call, which removes the name only if it names the file opened,
    // and there is no last look-up before it.
    library_call::unlinkat,
};

#endif
