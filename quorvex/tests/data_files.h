// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Data files of the stand-in, made as its own header says they start
// (data_file_format.h: data_file_signature, data_file_signature_size).
#ifndef QUORVEX_TESTS_DATA_FILES_H
#define QUORVEX_TESTS_DATA_FILES_H

#include <string>

#include "data_file_format.h"

// The signature, as a string.
inline std::string signature_text() {
    return std::string(data_file_signature, data_file_signature_size);
}

// The whole of each data file that make_data_file writes.
extern const std::string data_file_content;

// A data file at `path`, with mode 0644 whatever the umask.
void make_data_file(const std::string &path);

#endif
