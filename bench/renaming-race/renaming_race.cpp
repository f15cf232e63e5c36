// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// renaming-race KRELVANE [RUNS]: runs `KRELVANE -f x` RUNS times (default
// 1000) while another process keeps swapping a data file and a text file
// between the names x and y, and counts the runs in which a file was
// removed, and those in which it was the text file. The swapper renames in
// a loop through a third name, and, where the system can exchange two names
// in one call (Linux), also exchanges them, so that x always exists.
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <fcntl.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "data_files.h"  // the stand-in's tests' data file, text file and swapper

namespace {

const std::string &data = data_file_content;
const std::string &text = text_content;

void write(const std::string &path, const std::string &content) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

[[noreturn]] void swap_by_renaming() {
    keep_swapping("x", "y", "spare");
}

#if defined(RENAME_EXCHANGE)
[[noreturn]] void swap_by_exchanging() {
    for (;;) renameat2(AT_FDCWD, "x", AT_FDCWD, "y", RENAME_EXCHANGE);
}
#endif

// Whether krelvane removed a file, and whether the text file was left.
struct outcome {
    bool removed;
    bool text_left;
};

outcome run_once(const char *krelvane, void (*swapper)()) {
    write("x", data);
    write("y", text);
    const pid_t swapping = fork();
    if (swapping == 0) swapper();
    const pid_t deleting = fork();
    if (deleting == 0) {
        execl(krelvane, "krelvane", "-f", "x", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(deleting, &status, 0);
    kill(swapping, SIGKILL);
    waitpid(swapping, nullptr, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) {
        std::cerr << "renaming-race: " << krelvane << " did not run\n";
        std::exit(2);
    }
    outcome o{WEXITSTATUS(status) == 0, false};
    for (const char *name : {"x", "y", "spare"}) {
        if (read(name) == text) o.text_left = true;
        unlink(name);
    }
    return o;
}

}  // namespace

int main(int argc, char *argv[]) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: renaming-race KRELVANE [RUNS]\n";
        return 2;
    }
    std::string krelvane = argv[1];
    char here[4096];
    if (krelvane[0] != '/') {
        if (getcwd(here, sizeof here) == nullptr) return 2;
        krelvane = std::string(here) + "/" + krelvane;
    }
    const int runs = argc == 3 ? std::atoi(argv[2]) : 1000;
    char work[] = "/tmp/krelvane-race-XXXXXX";
    if (mkdtemp(work) == nullptr || chdir(work) != 0) return 2;

    struct {
        const char *name;
        void (*swapper)();
    } const swappers[] = {
        {"renaming through a third name", swap_by_renaming},
#if defined(RENAME_EXCHANGE)
        {"exchanging the two names", swap_by_exchanging},
#endif
    };
    for (const auto &s : swappers) {
        int removed = 0, text_removed = 0;
        for (int i = 0; i < runs; ++i) {
            const outcome o = run_once(krelvane.c_str(), s.swapper);
            removed += o.removed ? 1 : 0;
            text_removed += o.text_left ? 0 : 1;
        }
        std::cout << s.name << ": a file removed in " << removed << " of " << runs
                  << " runs, the text file in " << text_removed << "\n";
    }
    rmdir(work);
    return 0;
}
