// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "scratch_dir.h"

#if defined(__linux__)
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

// Creates, fills and inspects what a test puts on disk, then clears it away. The scratch_dir
// constructor makes a uniquely named directory under temp_directory(), and its destructor removes
// the whole tree. Helpers that create entries throw std::runtime_error on failure, while the
// destructors ignore errors.
std::string temp_directory() {
    const char *base = std::getenv("TMPDIR");
    return base != nullptr && *base != '\0' ? base : "/tmp";
}

scratch_dir::scratch_dir() {
    std::string pattern = temp_directory() + "/krelvane-test-XXXXXX";
    // mkdtemp overwrites the six X's in place, so pattern holds the real name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    // mkdtemp's mode is masked by the umask; the tests rely on owner_all.
    if (chmod(path_.c_str(), 0700) != 0) throw std::runtime_error("cannot chmod " + path_);
}

scratch_dir::~scratch_dir() {
    namespace fs = std::filesystem;
    std::error_code ignored;
    // Give back the permissions a test took away, so everything can go.
    for (auto it = fs::recursive_directory_iterator(path_, ignored);
         it != fs::recursive_directory_iterator(); it.increment(ignored)) {
        // is_directory follows links, so the second test keeps a link's target, perhaps outside
        // the tree, from being changed. Permissions come back before the increment, which is what
        // opens the directory.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

void write_file(const std::string &path, const std::string &content) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
        if (!out) throw std::runtime_error("cannot write " + path);
    }
    // The mode the tests rely on, whatever the umask.
    if (chmod(path.c_str(), 0644) != 0) throw std::runtime_error("cannot chmod " + path);
}

void make_dir(const std::string &path, mode_t mode) {
    // An existing path makes mkdir fail. With umask 022, mode 0777 first gives 0755; chmod
    // restores 0777.
    if (mkdir(path.c_str(), mode) != 0 || chmod(path.c_str(), mode) != 0) {
        throw std::runtime_error("cannot make the directory " + path);
    }
}

std::string read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, not an exception.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void make_fifo(const std::string &path) {
    if (mkfifo(path.c_str(), 0644) != 0 || chmod(path.c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the FIFO " + path);
    }
}

bool exists(const std::string &path) {
    struct stat st;
    // lstat does not follow links, so a dangling one still counts.
    return lstat(path.c_str(), &st) == 0;
}

bool is_symlink(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

std::string read_back(FILE *stream) {
    std::string text;
    bool read = std::fseek(stream, 0, SEEK_SET) == 0;
    if (read) {
        char chunk[256];
        // 600 bytes arrive as 256, 256 and 88; the following 0 means end or error, which ferror
        // tells apart.
        for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;) {
            text.append(chunk, got);
        }
        read = std::ferror(stream) == 0;
    }
    // Closed before the throw, so the caller must not close it again either way.
    std::fclose(stream);
    if (!read) throw std::runtime_error("cannot read back a temporary file");
    return text;
}

#if defined(__linux__)
unmount_at_end::~unmount_at_end() {
    // Reverse order takes a mount nested in an earlier one off first.
    for (auto p = points.rbegin(); p != points.rend(); ++p) umount2(p->c_str(), MNT_DETACH);
}
#endif
