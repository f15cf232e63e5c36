// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Preloaded into krelvane by the tests (LD_PRELOAD), to make the file system
// misbehave at a chosen call of the data library:
//
//   KRELVANE_TEST_SWAP=CALL:FROM:TO  renames FROM over TO when the library
//                                    first calls CALL (openat or pread), just
//                                    before the call itself
//   KRELVANE_TEST_PREAD_EINTR=1      every pread fails with EINTR
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/types.h>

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
    const char *spec = std::getenv("KRELVANE_TEST_SWAP");
    if (swapped || spec == nullptr) return;
    const std::string text = spec;
    const std::size_t first = text.find(':');
    const std::size_t second = text.find(':', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    if (text.compare(0, first, call) != 0 || first != std::strlen(call)) return;
    swapped = true;
    const std::string from = text.substr(first + 1, second - first - 1);
    const std::string to = text.substr(second + 1);
    if (std::rename(from.c_str(), to.c_str()) != 0) std::abort();
}

template <typename Function>
Function next(const char *name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int hooked_openat(const char *real, int dir_fd, const char *path, int flags, mode_t mode) {
    swap_at("openat");
    return next<int (*)(int, const char *, int, ...)>(real)(dir_fd, path, flags, mode);
}

template <typename Offset>
ssize_t hooked_pread(const char *real, int fd, void *buffer, size_t size, Offset offset) {
    swap_at("pread");
    if (std::getenv("KRELVANE_TEST_PREAD_EINTR") != nullptr) {
        errno = EINTR;
        return -1;
    }
    return next<ssize_t (*)(int, void *, size_t, Offset)>(real)(fd, buffer, size, offset);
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
    return hooked_openat("openat", dir_fd, path, flags, mode);
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset) {
    return hooked_pread("pread", fd, buffer, size, offset);
}

#if defined(__GLIBC__)
// glibc's names when file offsets are 64-bit on a 32-bit system.
int openat64(int dir_fd, const char *path, int flags, ...) {
    va_list args;
    va_start(args, flags);
    const mode_t mode = mode_argument(flags, args);
    va_end(args);
    return hooked_openat("openat64", dir_fd, path, flags, mode);
}

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset) {
    return hooked_pread("pread64", fd, buffer, size, offset);
}
#endif

}  // extern "C"
