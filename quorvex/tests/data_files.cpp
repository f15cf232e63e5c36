// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "data_files.h"

#include "scratch_dir.h"

void make_data_file(const std::string &path) {
    write_file(path, data_file_content);
}
