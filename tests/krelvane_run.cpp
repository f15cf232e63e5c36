// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "krelvane_run.h"

const std::string usage_line = "usage: krelvane [-f] <filename>\n";

const std::vector<std::vector<std::string>> malformed_command_lines = {
    {},
    {"data", "-f"},  // the option is only recognised in first place
    {"-F", "data"},
    {"--f", "data"},
    {"-ff", "data"},
    {"-fdata", "data"},
    {"-f ", "data"},
    {"--", "data"},
    {"-", "data"},
    {"", "data"},
    {"data", "data"},
    {"-f", "data", "data"},
    {"-f", "-f", "-f"},
    {"data", "data", "data"},
    {"a", "b", "c", "d"},
};
