// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// krelvane: deletes one Quorvex data file through the data library.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "error_report_bracket.h"
#include "quorvex.h"

namespace {

// A message that cannot be written must not end the run by a signal: a
// closed pipe or a file-size limit on standard error then only makes the
// write fail, and the exit status stays the one the run earned. Done only on
// the paths that write, so that a successful run makes no extra system call.
void keep_writes_from_signalling() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

int usage() {
    keep_writes_from_signalling();
    std::fputs("usage: krelvane [-f] <filename>\n", stderr);
    return 1;
}

}  // namespace

int main(int argc, char *argv[]) {
    // A process may be started with no argument vector at all.
    const int operands = argc > 0 ? argc - 1 : 0;

    const char *name;
    bool quiet;
    if (operands == 1) {
        name = argv[1];
        quiet = false;
    } else if (operands == 2 && std::strcmp(argv[1], "-f") == 0) {
        name = argv[2];
        quiet = true;
    } else {
        return usage();
    }

    saved_error_report saved_report;
    open_error_report_bracket(saved_report);
    const qvstatus_t delete_status = QVFdelete(name, QVP_DEFAULT);
    close_error_report_bracket(saved_report);

    if (delete_status < 0) {
        if (!quiet) {
            keep_writes_from_signalling();
            std::fprintf(stderr, "Unable to delete storage at: %s\n", name);
        }
        return 1;
    }
    return 0;
}
