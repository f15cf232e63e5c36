// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Preloaded into krelvane by the tests (LD_PRELOAD), to change the file
// system, or the outcome of a call, right before a chosen call that the data
// library makes. KRELVANE_TEST_AT lists the changes, separated by ';':
//
//   CALL[#N]:rename:FROM:TO   renames FROM over TO
//   CALL[#N]:fail:ERRNO       the call is not made, and fails with ERRNO (a number)
//   CALL[#N]:at-most:SIZE     the call reads at most SIZE bytes (pread only)
//
// CALL is open, openat, fstatat, pread or unlinkat, whatever the name the
// library binds the call under (open64 and __open64_2 are open, funlinkat is
// unlinkat, and so on). N counts the calls of CALL in the run, from 1 (the
// default); "*" is every one. The changes for one call are made in the order
// given, and paths are taken from krelvane's working directory.
//
// Each hook carries out its call through the next definition of the same
// name, the C library's, so that no hook calls another. The tree compiles
// for systems whose headers it does not have; without <dlfcn.h> it hooks
// nothing.
#undef _FORTIFY_SOURCE    // the calls are defined here, not inline
#undef _FILE_OFFSET_BITS  // each name is defined as itself, not as its 64-bit form

#if __has_include(<dlfcn.h>)
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

enum class call { open, openat, fstatat, pread, unlinkat };

struct change {
    call at;
    long nth;  // 0: every call
    std::string action;
    std::string first, second;
};

[[noreturn]] void give_up(const std::string &why) {
    const std::string text = "krelvane test hooks: " + why + "\n";
    (void)!write(2, text.data(), text.size());
    std::abort();
}

[[noreturn]] void bad_setting(const std::string &entry) {
    give_up("cannot read KRELVANE_TEST_AT entry: " + entry);
}

bool call_named(const std::string &name, call &at) {
    static const struct {
        const char *name;
        call at;
    } names[] = {{"open", call::open},
                 {"openat", call::openat},
                 {"fstatat", call::fstatat},
                 {"pread", call::pread},
                 {"unlinkat", call::unlinkat}};
    for (const auto &n : names) {
        if (name == n.name) {
            at = n.at;
            return true;
        }
    }
    return false;
}

std::vector<std::string> split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

change parse(const std::string &entry) {
    const std::vector<std::string> fields = split(entry, ':');
    if (fields.size() < 3) bad_setting(entry);
    change c{};
    const std::size_t hash = fields[0].find('#');
    if (!call_named(fields[0].substr(0, hash), c.at)) bad_setting(entry);
    c.nth = 1;
    if (hash != std::string::npos) {
        const std::string n = fields[0].substr(hash + 1);
        c.nth = n == "*" ? 0 : std::strtol(n.c_str(), nullptr, 10);
        if (n != "*" && c.nth < 1) bad_setting(entry);
    }
    c.action = fields[1];
    c.first = fields[2];
    if (c.action == "rename") {
        if (fields.size() != 4) bad_setting(entry);
        c.second = fields[3];
    } else if ((c.action != "fail" && c.action != "at-most") || fields.size() != 3) {
        bad_setting(entry);
    }
    return c;
}

const std::vector<change> &changes() {
    static const std::vector<change> all = [] {
        std::vector<change> parsed;
        const char *setting = std::getenv("KRELVANE_TEST_AT");
        if (setting != nullptr && *setting != '\0') {
            for (const std::string &entry : split(setting, ';')) parsed.push_back(parse(entry));
        }
        return parsed;
    }();
    return all;
}

// What the changes for this call leave to the hook: fail with `error`
// (when not 0), or read at most `at_most` bytes (when not 0).
struct outcome {
    int error = 0;
    std::size_t at_most = 0;
};

outcome before(call at) {
    static long counts[5];
    const long nth = ++counts[static_cast<int>(at)];
    outcome result;
    for (const change &c : changes()) {
        if (c.at != at || (c.nth != 0 && c.nth != nth)) continue;
        if (c.action == "rename") {
            if (std::rename(c.first.c_str(), c.second.c_str()) != 0) {
                give_up("cannot rename " + c.first + " to " + c.second + ": " +
                        std::strerror(errno));
            }
        } else if (c.action == "fail") {
            result.error = std::atoi(c.first.c_str());
        } else {
            result.at_most = std::strtoul(c.first.c_str(), nullptr, 10);
        }
    }
    return result;
}

// The next definition of `name` after this library's: the C library's.
template <typename Function>
Function next(const char *name) {
    void *found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) give_up(std::string("no next definition of ") + name);
    return reinterpret_cast<Function>(found);
}

using open_type = int (*)(const char *, int, ...);
using open_2_type = int (*)(const char *, int);
using openat_type = int (*)(int, const char *, int, ...);
using openat_2_type = int (*)(int, const char *, int);
using unlinkat_type = int (*)(int, const char *, int);

mode_t mode_argument(int flags, va_list args) {
#if defined(O_TMPFILE)
    const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
#else
    const bool has_mode = (flags & O_CREAT) != 0;
#endif
    return has_mode ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

template <typename Result>
Result failed(int error) {
    errno = error;
    return static_cast<Result>(-1);
}

template <typename Stat>
int hooked_fstatat(const char *name, int dir_fd, const char *path, Stat *st, int flags) {
    const outcome o = before(call::fstatat);
    if (o.error != 0) return failed<int>(o.error);
    return next<int (*)(int, const char *, Stat *, int)>(name)(dir_fd, path, st, flags);
}

template <typename Offset>
ssize_t hooked_pread(const char *name, int fd, void *buffer, size_t size, Offset offset) {
    const outcome o = before(call::pread);
    if (o.error != 0) return failed<ssize_t>(o.error);
    if (o.at_most != 0 && size > o.at_most) size = o.at_most;
    return next<ssize_t (*)(int, void *, size_t, Offset)>(name)(fd, buffer, size, offset);
}

// The fortified reads are told the buffer's size too.
template <typename Offset>
ssize_t hooked_pread_chk(const char *name, int fd, void *buffer, size_t size, Offset offset,
                         size_t buffer_size) {
    const outcome o = before(call::pread);
    if (o.error != 0) return failed<ssize_t>(o.error);
    if (o.at_most != 0 && size > o.at_most) size = o.at_most;
    return next<ssize_t (*)(int, void *, size_t, Offset, size_t)>(name)(fd, buffer, size, offset,
                                                                        buffer_size);
}

}  // namespace

// Each definition of a group, with the name that it carries out.
#define KRELVANE_HOOK_OPEN(NAME)                          \
    int NAME(const char *path, int flags, ...) {          \
        va_list args;                                     \
        va_start(args, flags);                            \
        const mode_t mode = mode_argument(flags, args);   \
        va_end(args);                                     \
        const outcome o = before(call::open);             \
        if (o.error != 0) return failed<int>(o.error);    \
        return next<open_type>(#NAME)(path, flags, mode); \
    }
#define KRELVANE_HOOK_OPEN_2(NAME)                     \
    int NAME(const char *path, int flags) {            \
        const outcome o = before(call::open);          \
        if (o.error != 0) return failed<int>(o.error); \
        return next<open_2_type>(#NAME)(path, flags);  \
    }
#define KRELVANE_HOOK_OPENAT(NAME)                                  \
    int NAME(int dir_fd, const char *path, int flags, ...) {        \
        va_list args;                                               \
        va_start(args, flags);                                      \
        const mode_t mode = mode_argument(flags, args);             \
        va_end(args);                                               \
        const outcome o = before(call::openat);                     \
        if (o.error != 0) return failed<int>(o.error);              \
        return next<openat_type>(#NAME)(dir_fd, path, flags, mode); \
    }
#define KRELVANE_HOOK_OPENAT_2(NAME)                            \
    int NAME(int dir_fd, const char *path, int flags) {         \
        const outcome o = before(call::openat);                 \
        if (o.error != 0) return failed<int>(o.error);          \
        return next<openat_2_type>(#NAME)(dir_fd, path, flags); \
    }

extern "C" {

KRELVANE_HOOK_OPEN(open)
KRELVANE_HOOK_OPENAT(openat)

int fstatat(int dir_fd, const char *path, struct stat *st, int flags) {
    return hooked_fstatat("fstatat", dir_fd, path, st, flags);
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset) {
    return hooked_pread("pread", fd, buffer, size, offset);
}

int unlinkat(int dir_fd, const char *path, int flags) {
    const outcome o = before(call::unlinkat);
    if (o.error != 0) return failed<int>(o.error);
    return next<unlinkat_type>("unlinkat")(dir_fd, path, flags);
}

#if defined(FD_NONE)
// FreeBSD's removal that checks the file itself.
int funlinkat(int dir_fd, const char *path, int fd, int flags) {
    const outcome o = before(call::unlinkat);
    if (o.error != 0) return failed<int>(o.error);
    return next<int (*)(int, const char *, int, int)>("funlinkat")(dir_fd, path, fd, flags);
}
#endif

#if defined(__GLIBC__)
// glibc's names for the same calls: with 64-bit file offsets, and the forms
// that -D_FORTIFY_SOURCE selects.
KRELVANE_HOOK_OPEN(open64)
KRELVANE_HOOK_OPEN_2(__open_2)
KRELVANE_HOOK_OPEN_2(__open64_2)
KRELVANE_HOOK_OPENAT(openat64)
KRELVANE_HOOK_OPENAT_2(__openat_2)
KRELVANE_HOOK_OPENAT_2(__openat64_2)

int fstatat64(int dir_fd, const char *path, struct stat64 *st, int flags) {
    return hooked_fstatat("fstatat64", dir_fd, path, st, flags);
}

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset) {
    return hooked_pread("pread64", fd, buffer, size, offset);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's name, hooked
ssize_t __pread_chk(int fd, void *buffer, size_t size, off_t offset, size_t buffer_size) {
    return hooked_pread_chk("__pread_chk", fd, buffer, size, offset, buffer_size);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): the C library's name, hooked
ssize_t __pread64_chk(int fd, void *buffer, size_t size, off64_t offset, size_t buffer_size) {
    return hooked_pread_chk("__pread64_chk", fd, buffer, size, offset, buffer_size);
}
#endif

}  // extern "C"

#endif  // __has_include(<dlfcn.h>)
