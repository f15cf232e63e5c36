// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What the library takes from the system it is built on, each decided here
// once. The library and its tests both read these names, so that the tests
// expect what the library was built to do.
#ifndef QUORVEX_PLATFORM_H
#define QUORVEX_PLATFORM_H

#include <fcntl.h>
#include <limits.h>

// QUORVEX_HAS_FUNLINKAT: the system has funlinkat(2), which removes a name
// only while it names an open file (FreeBSD 13.0 and later, whose <fcntl.h>
// brought FD_NONE with it). What that means for the window, quorvex.h
// states.
#if defined(FD_NONE)
#define QUORVEX_HAS_FUNLINKAT 1
#endif

// QUORVEX_HAS_SEARCH_OPEN: the system has an open flag for search alone
// (O_SEARCH, or Linux's O_PATH), QUORVEX_DIRECTORY_OPEN_FLAG, so that a
// directory that grants search but not read permission can be opened.
// DragonFly and macOS have none; there the flag is O_RDONLY, and such a
// directory cannot be opened at all. QUORVEX_ASSUME_NO_SEARCH_OPEN builds as
// there.
#if defined(O_SEARCH) && !defined(QUORVEX_ASSUME_NO_SEARCH_OPEN)
#define QUORVEX_HAS_SEARCH_OPEN 1
#define QUORVEX_DIRECTORY_OPEN_FLAG O_SEARCH
#elif defined(O_PATH) && !defined(QUORVEX_ASSUME_NO_SEARCH_OPEN)
#define QUORVEX_HAS_SEARCH_OPEN 1
#define QUORVEX_DIRECTORY_OPEN_FLAG O_PATH
#else
#define QUORVEX_DIRECTORY_OPEN_FLAG O_RDONLY
#endif

// QUORVEX_PATH_MAX: the size of the buffer that takes a name's directory
// part, its terminating null included: PATH_MAX, or 4096 where <limits.h>
// leaves PATH_MAX undefined (as POSIX allows where there is no fixed limit).
#if defined(PATH_MAX)
#define QUORVEX_PATH_MAX PATH_MAX
#else
#define QUORVEX_PATH_MAX 4096
#endif

#endif
