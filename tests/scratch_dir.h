// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// A fresh directory for one test, removed with everything in it afterwards,
// and the kinds of file the tests put in it (for data files, which only the
// stand-in knows, quorvex/tests/data_files.h).
#ifndef KRELVANE_TESTS_SCRATCH_DIR_H
#define KRELVANE_TESTS_SCRATCH_DIR_H

#include <sys/types.h>

#include <cstdio>
#include <string>
#include <vector>

// The directory for temporary files: TMPDIR, or /tmp when it is unset or empty.
std::string temp_directory();

class scratch_dir {
public:
    scratch_dir();
    ~scratch_dir();
    scratch_dir(const scratch_dir &) = delete;
    scratch_dir &operator=(const scratch_dir &) = delete;

    const std::string &path() const { return path_; }
    std::string operator/(const std::string &name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Files and FIFOs are made with mode 0644 and directories with `mode`,
// whatever the umask.
void write_file(const std::string &path, const std::string &content);
void make_dir(const std::string &path, mode_t mode = 0755);
void make_fifo(const std::string &path);
std::string read_file(const std::string &path);

// True when something, of any kind, is there under this exact name; true
// when a symbolic link is.
bool exists(const std::string &path);
bool is_symlink(const std::string &path);

// What was written to `stream`, a temporary file, which is then closed.
std::string read_back(FILE *stream);

#if defined(__linux__)
// Mount points that a test made, unmounted (lazily, the last first) when
// it ends.
struct unmount_at_end {
    std::vector<std::string> points;
    unmount_at_end() = default;
    ~unmount_at_end();
    unmount_at_end(const unmount_at_end &) = delete;
    unmount_at_end &operator=(const unmount_at_end &) = delete;
};
#endif

#endif
