// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Deletes the one file named, and nothing else: the least a delete can cost.
#include <unistd.h>

int main(int argc, char *argv[]) {
    return argc == 2 && unlink(argv[1]) == 0 ? 0 : 1;
}
