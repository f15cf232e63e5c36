// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Whether the library can open a directory for search alone. The library
// opens every directory this way, and the tests expect what follows from it.
#ifndef QUORVEX_SEARCH_OPEN_H
#define QUORVEX_SEARCH_OPEN_H

#include <fcntl.h>

// QUORVEX_SEARCH_OPEN_FLAG is the open flag for search alone, where the
// system has one: then a directory that grants search but not read
// permission can be opened. DragonFly and macOS have none, and there such a
// directory cannot be opened at all; QUORVEX_ASSUME_NO_SEARCH_OPEN builds as
// there.
#if defined(O_SEARCH) && !defined(QUORVEX_ASSUME_NO_SEARCH_OPEN)
#define QUORVEX_SEARCH_OPEN_FLAG O_SEARCH
#elif defined(O_PATH) && !defined(QUORVEX_ASSUME_NO_SEARCH_OPEN)
#define QUORVEX_SEARCH_OPEN_FLAG O_PATH
#endif

#endif
