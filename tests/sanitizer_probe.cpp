// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// One fault of each kind the sanitizers of a sanitized build look for,
// chosen by the operand: "overflow" (a signed overflow), "heap" (a write past
// an allocation) or "leak" (memory lost at exit). After the fault it says
// that it went on, which a sanitizer that halts never lets it do.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void *volatile lost = nullptr;
}

int main(int argc, char **argv) {
    if (argc != 2) {
        return 2;
    }
    if (std::strcmp(argv[1], "overflow") == 0) {
        volatile int big = INT_MAX;
        const int sum = big + 1;
        std::printf("went on after the fault: %d\n", sum);
    } else if (std::strcmp(argv[1], "heap") == 0) {
        auto *bytes = static_cast<char *>(std::malloc(4));
        volatile int at = 4;
        bytes[at] = 1;
        std::printf("went on after the fault\n");
        std::free(bytes);
    } else if (std::strcmp(argv[1], "leak") == 0) {
        lost = std::malloc(16);
        lost = nullptr;
    } else {
        return 2;
    }
    return 0;
}
