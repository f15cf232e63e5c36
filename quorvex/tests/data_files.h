// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Data files of the stand-in, made as its own header says they start
// (data_file_format.h: data_file_signature, data_file_signature_size).
#ifndef QUORVEX_TESTS_DATA_FILES_H
#define QUORVEX_TESTS_DATA_FILES_H

#include <unistd.h>

#include <cstdio>
#include <string>

#include "data_file_format.h"

// The signature, as a string.
inline std::string signature_text() {
    return std::string(data_file_signature, data_file_signature_size);
}

// The whole of each data file that make_data_file writes, and of a file
// that is no data file.
inline const std::string data_file_content = signature_text() + "payload\n";
inline const std::string text_content = "just some text\n";

// Swaps what is at `a` and at `b`, through `spare`, until killed: the
// swapper that races a delete of `a`. Where `ready` is a descriptor, it
// writes a byte to it, and closes it, once the first swap is made.
[[noreturn]] inline void keep_swapping(const char *a, const char *b, const char *spare,
                                       int ready = -1) {
    for (;;) {
        std::rename(a, spare);
        std::rename(b, a);
        std::rename(spare, b);
        if (ready >= 0) {
            (void)!write(ready, "", 1);
            close(ready);
            ready = -1;
        }
    }
}

// A data file at `path`, with mode 0644 whatever the umask.
void make_data_file(const std::string &path);

#endif
