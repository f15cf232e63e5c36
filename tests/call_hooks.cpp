// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Preloaded into krelvane by the tests (LD_PRELOAD), to make the file system
// misbehave at a chosen call of the data library:
//
//   KRELVANE_TEST_SWAP=CALL:FROM:TO  renames FROM over TO when the library
//                                    first calls CALL (openat or pread), just
//                                    before the call itself
//   KRELVANE_TEST_PREAD_EINTR=1      every pread fails with EINTR
// These calls are defined here, so the headers may not define them inline.
#undef _FORTIFY_SOURCE

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool swapped = false;

// Renames as KRELVANE_TEST_SWAP asks, once, if `call` is the one it names.
void swap_at(const char *call) {
    const char *setting = std::getenv("KRELVANE_TEST_SWAP");
    if (swapped || setting == nullptr) return;
    const std::string text = setting;
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    if (text.compare(0, first, call) != 0 || first != std::strlen(call)) return;
    swapped = true;
    const std::string from = text.substr(first + 1, second - first - 1);
    const std::string to = text.substr(second + 1);
    if (std::rename(from.c_str(), to.c_str()) != 0) std::abort();
}

// The hooked calls are carried out with calls that are not hooked, so that
// no dynamic-loader interface is needed: openat as open from inside the
// folder, pread as lseek and read.
int hooked_openat(int dir_fd, const char *path, int flags, mode_t mode) {
    swap_at("openat");
    if (dir_fd == static_cast<int>(AT_FDCWD) || path[0] == '/') return open(path, flags, mode);
    const int here = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (here < 0 || fchdir(dir_fd) != 0) std::abort();
    const int fd = open(path, flags, mode);
    const int error = errno;
    if (fchdir(here) != 0) std::abort();
    close(here);
    errno = error;
    return fd;
}

ssize_t hooked_pread(int fd, void *buffer, size_t size, off_t offset) {
    swap_at("pread");
    if (std::getenv("KRELVANE_TEST_PREAD_EINTR") != nullptr) {
        errno = EINTR;
        return -1;
    }
    if (lseek(fd, offset, SEEK_SET) < 0) return -1;
    return read(fd, buffer, size);
}

mode_t mode_argument(int flags, va_list args) {
    return (flags & O_CREAT) != 0 ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

}  // namespace

extern "C" {

int openat(int dir_fd, const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_argument(flags, args);
    va_end(args);
    return hooked_openat(dir_fd, path, flags, mode);
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset) {
    return hooked_pread(fd, buffer, size, offset);
}

#if defined(__GLIBC__)
// glibc's names for the same calls when file offsets are 64-bit.
int openat64(int dir_fd, const char *path, int flags, ...) __attribute__((alias("openat")));

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset) {
    return hooked_pread(fd, buffer, size, static_cast<off_t>(offset));
}
#endif

}  // extern "C"
