// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What makes a file a Quorvex data file.
#ifndef QUORVEX_DATA_FILE_FORMAT_H
#define QUORVEX_DATA_FILE_FORMAT_H

#include <cstddef>

// Every data file starts with these bytes: a name and a format version.
constexpr char data_file_signature[] = {'Q', 'V', 'F', 'D', 'A', 'T', 'A', '\001'};
constexpr std::size_t data_file_signature_size = sizeof data_file_signature;

#endif
