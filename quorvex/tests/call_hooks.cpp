// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// Preloaded into krelvane by the tests (LD_PRELOAD), to change the file
// system, or the outcome of a call, at a chosen call that the data library
// makes. The calls, and the order in which one delete makes them, are in
// call_hooks.h. KRELVANE_TEST_AT lists the changes, separated by ';':
//
//   CALL[#N]:rename:FROM:TO        renames FROM over TO right before the call
//   CALL[#N]:rename-after:FROM:TO  renames FROM over TO right after it returns
//   CALL[#N]:fail:ERRNO            the call is not made, and fails with ERRNO
//   CALL[#N]:at-most:SIZE          the call reads at most SIZE bytes (pread only)
//   CALL[#N]:exchange:A:B          exchanges A and B right before the call
//                                  (renameat2 where there is one, else three
//                                  renames, which leave the same at the call)
//   CALL[#N]:mkfifo:PATH           makes a FIFO at PATH right before the call
//   CALL[#N]:bind:FROM:TO          mounts FROM on TO right before the call
//                                  (Linux's bind mount)
//   CALL[#N]:list-descriptors:FILE right before the call, a child runs a new
//                                  program (/bin/sh) that writes to FILE each
//                                  of the descriptors 3 to 9 it was left
//                                  open, one a line
//
// CALL is one of the names in call_hooks.h, whatever the name the library
// binds the call under (open64 and __open64_2 are open, fstat64 is fstat,
// funlinkat is unlinkat, and so on). N counts the calls of CALL in the run,
// from 1 (the default); "*" is every one. N, ERRNO and SIZE are positive
// decimal numbers. The changes for one call are made in the order given,
// and paths are taken from krelvane's working directory. A setting that
// cannot be read ends the run at its start, by SIGABRT, with a message on
// standard error that names the entry.
//
// KRELVANE_TEST_CALLS=FILE appends the name of each call made, one a line,
// to FILE.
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
#if defined(__linux__)
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#if defined(__linux__)
#include <sys/syscall.h>  // SYS_renameat2, where the kernel headers have it
#endif
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "call_hooks.h"

namespace {

using call = library_call;

enum class action : unsigned char {
    rename,
    rename_after,
    exchange,
    make_fifo,
    bind,
    fail,
    at_most,
    list_descriptors
};

struct change {
    call at;
    long nth;  // 0: every call
    action what;
    std::string first, second;
};

[[noreturn]] void give_up(const std::string &why) {
    const std::string text = "krelvane test hooks: " + why + "\n";
    (void)!write(2, text.data(), text.size());
    std::abort();
}

[[noreturn]] void bad_setting(const std::string &entry, const std::string &why) {
    give_up("cannot read KRELVANE_TEST_AT entry " + entry + ": " + why);
}

bool call_named(const std::string &name, call &at) {
    for (std::size_t i = 0; i < library_call_count; ++i) {
        if (name == library_call_names[i]) {
            at = static_cast<call>(i);
            return true;
        }
    }
    return false;
}

// `text` as a positive decimal number, or 0 when it is anything else.
long positive_number(const std::string &text) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos ||
        text.size() > 9) {
        return 0;
    }
    return std::strtol(text.c_str(), nullptr, 10);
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
    if (fields.size() < 3) bad_setting(entry, "too few fields");
    change c{};
    const std::size_t hash = fields[0].find('#');
    if (!call_named(fields[0].substr(0, hash), c.at)) bad_setting(entry, "no such call");
    c.nth = 1;
    if (hash != std::string::npos) {
        const std::string n = fields[0].substr(hash + 1);
        c.nth = n == "*" ? 0 : positive_number(n);
        if (n != "*" && c.nth == 0) bad_setting(entry, "the count is not a positive number");
    }
    const std::string &name = fields[1];
    const std::size_t wanted =
        name == "rename" || name == "rename-after" || name == "exchange" || name == "bind" ? 4 : 3;
    if (fields.size() != wanted) bad_setting(entry, "not " + std::to_string(wanted) + " fields");
    c.first = fields[2];
    if (name == "rename" || name == "rename-after") {
        c.what = name == "rename" ? action::rename : action::rename_after;
        c.second = fields[3];
    } else if (name == "fail" || name == "at-most") {
        c.what = name == "fail" ? action::fail : action::at_most;
        if (c.what == action::at_most && c.at != call::pread) {
            bad_setting(entry, "only pread reads");
        }
        if (positive_number(c.first) == 0) {
            bad_setting(entry, "the " + std::string(c.what == action::fail ? "error" : "size") +
                                   " is not a positive number");
        }
    } else if (name == "exchange") {
        c.what = action::exchange;
        c.second = fields[3];
    } else if (name == "mkfifo") {
        c.what = action::make_fifo;
    } else if (name == "bind") {
        c.what = action::bind;
        c.second = fields[3];
    } else if (name == "list-descriptors") {
        c.what = action::list_descriptors;
        if (c.first.empty()) bad_setting(entry, "no file to list the descriptors in");
    } else {
        bad_setting(entry, "no such change");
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

// Where KRELVANE_TEST_CALLS asks for the calls to be written, or -1.
int open_call_record() {
    const char *file = std::getenv("KRELVANE_TEST_CALLS");
    if (file == nullptr || *file == '\0') return -1;
    const int fd = next<open_type>("open")(file, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) give_up(std::string("cannot open ") + file + ": " + std::strerror(errno));
    return fd;
}

int call_record() {
    static const int fd = open_call_record();
    return fd;
}

// The setting is read when the hooks are loaded, so that a bad one fails
// every run, also one that reaches none of its calls.
[[maybe_unused]] const bool read_at_load = (changes(), call_record(), true);

// What a hook is to do, as the changes for this call decide: fail with
// `error` (when not 0), or read at most `at_most` bytes (when not 0).
struct outcome {
    call at;
    long nth;
    int error = 0;
    std::size_t at_most = 0;
};

void rename_or_give_up(const change &c) {
    if (std::rename(c.first.c_str(), c.second.c_str()) != 0) {
        give_up("cannot rename " + c.first + " to " + c.second + ": " + std::strerror(errno));
    }
}

void exchange_or_give_up(const change &c) {
#if defined(SYS_renameat2)
    constexpr unsigned int exchange_flag = 2;  // RENAME_EXCHANGE
    if (syscall(SYS_renameat2, AT_FDCWD, c.first.c_str(), AT_FDCWD, c.second.c_str(),
                exchange_flag) == 0) {
        return;
    }
    give_up("cannot exchange " + c.first + " and " + c.second + ": " + std::strerror(errno));
#else
    const std::string spare = c.first + ".exchanging";
    if (std::rename(c.first.c_str(), spare.c_str()) != 0 ||
        std::rename(c.second.c_str(), c.first.c_str()) != 0 ||
        std::rename(spare.c_str(), c.second.c_str()) != 0) {
        give_up("cannot exchange " + c.first + " and " + c.second + ": " + std::strerror(errno));
    }
#endif
}

// A child of krelvane, made during the library's call, runs a new program:
// what that program finds open is what the call's descriptors leak into
// any program started meanwhile, as by another thread of the caller. The
// program is given no environment, so that the hooks are not loaded into it.
void list_descriptors(const std::string &file) {
    const pid_t child = fork();
    if (child < 0) give_up(std::string("cannot fork: ") + std::strerror(errno));
    if (child == 0) {
        const char script[] =
            "for fd in 3 4 5 6 7 8 9; do if (: <&\"$fd\") 2>/dev/null; then echo \"$fd\"; fi; "
            "done >\"$1\"";
        char *const argv[] = {const_cast<char *>("sh"),         const_cast<char *>("-c"),
                              const_cast<char *>(script),       const_cast<char *>("sh"),
                              const_cast<char *>(file.c_str()), nullptr};
        char *const no_environment[] = {nullptr};
        execve("/bin/sh", argv, no_environment);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        give_up("the child that lists the descriptors did not succeed");
    }
}

bool applies(const change &c, call at, long nth) {
    return c.at == at && (c.nth == 0 || c.nth == nth);
}

// Counts the call, records it and makes the changes due before it.
outcome before(call at) {
    static long counts[library_call_count];
    outcome result{at, ++counts[static_cast<std::size_t>(at)]};
    if (call_record() >= 0) {
        const std::string line =
            std::string(library_call_names[static_cast<std::size_t>(at)]) + "\n";
        (void)!write(call_record(), line.data(), line.size());
    }
    for (const change &c : changes()) {
        if (!applies(c, at, result.nth)) continue;
        switch (c.what) {
            case action::rename:
                rename_or_give_up(c);
                break;
            case action::fail:
                result.error = static_cast<int>(positive_number(c.first));
                break;
            case action::at_most:
                result.at_most = static_cast<std::size_t>(positive_number(c.first));
                break;
            case action::list_descriptors:
                list_descriptors(c.first);
                break;
            case action::exchange:
                exchange_or_give_up(c);
                break;
            case action::make_fifo:
                if (mkfifo(c.first.c_str(), 0644) != 0) {
                    give_up("cannot make the FIFO " + c.first + ": " + std::strerror(errno));
                }
                break;
            case action::bind:
#if defined(__linux__)
                if (mount(c.first.c_str(), c.second.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                    give_up("cannot mount " + c.first + " on " + c.second + ": " +
                            std::strerror(errno));
                }
#else
                give_up("no bind mounts here");
#endif
                break;
            case action::rename_after:
                break;
        }
    }
    return result;
}

// Makes the changes due after the call, and hands on its result and errno.
template <typename Result>
Result after(const outcome &o, Result result) {
    const int error = errno;
    for (const change &c : changes()) {
        if (c.what == action::rename_after && applies(c, o.at, o.nth)) rename_or_give_up(c);
    }
    errno = error;
    return result;
}

template <typename Result>
Result failed(int error) {
    errno = error;
    return static_cast<Result>(-1);
}

mode_t mode_argument(int flags, va_list args) {
#if defined(O_TMPFILE)
    const bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
#else
    const bool has_mode = (flags & O_CREAT) != 0;
#endif
    return has_mode ? static_cast<mode_t>(va_arg(args, int)) : 0;
}

template <typename Stat>
int hooked_fstatat(const char *name, int dir_fd, const char *path, Stat *st, int flags) {
    const outcome o = before(call::fstatat);
    if (o.error != 0) return after(o, failed<int>(o.error));
    return after(o, next<int (*)(int, const char *, Stat *, int)>(name)(dir_fd, path, st, flags));
}

template <typename Stat>
int hooked_fstat(const char *name, int fd, Stat *st) {
    const outcome o = before(call::fstat);
    if (o.error != 0) return after(o, failed<int>(o.error));
    return after(o, next<int (*)(int, Stat *)>(name)(fd, st));
}

template <typename Offset>
ssize_t hooked_pread(const char *name, int fd, void *buffer, size_t size, Offset offset) {
    const outcome o = before(call::pread);
    if (o.error != 0) return after(o, failed<ssize_t>(o.error));
    if (o.at_most != 0 && size > o.at_most) size = o.at_most;
    return after(o, next<ssize_t (*)(int, void *, size_t, Offset)>(name)(fd, buffer, size, offset));
}

// The fortified reads are told the buffer's size too.
template <typename Offset>
ssize_t hooked_pread_chk(const char *name, int fd, void *buffer, size_t size, Offset offset,
                         size_t buffer_size) {
    const outcome o = before(call::pread);
    if (o.error != 0) return after(o, failed<ssize_t>(o.error));
    if (o.at_most != 0 && size > o.at_most) size = o.at_most;
    return after(o, next<ssize_t (*)(int, void *, size_t, Offset, size_t)>(name)(
                        fd, buffer, size, offset, buffer_size));
}

template <typename Function, typename... Arguments>
int hooked_call(call at, const char *name, Arguments... arguments) {
    const outcome o = before(at);
    if (o.error != 0) return after(o, failed<int>(o.error));
    return after(o, next<Function>(name)(arguments...));
}

}  // namespace

// Each definition of a group, with the name that it carries out.
#define KRELVANE_HOOK_OPEN(NAME)                                             \
    int NAME(const char *path, int flags, ...) {                             \
        va_list args;                                                        \
        va_start(args, flags);                                               \
        const mode_t mode = mode_argument(flags, args);                      \
        va_end(args);                                                        \
        return hooked_call<open_type>(call::open, #NAME, path, flags, mode); \
    }
#define KRELVANE_HOOK_OPEN_2(NAME)                                       \
    int NAME(const char *path, int flags) {                              \
        return hooked_call<open_2_type>(call::open, #NAME, path, flags); \
    }
#define KRELVANE_HOOK_OPENAT(NAME)                                                       \
    int NAME(int dir_fd, const char *path, int flags, ...) {                             \
        va_list args;                                                                    \
        va_start(args, flags);                                                           \
        const mode_t mode = mode_argument(flags, args);                                  \
        va_end(args);                                                                    \
        return hooked_call<openat_type>(call::openat, #NAME, dir_fd, path, flags, mode); \
    }
#define KRELVANE_HOOK_OPENAT_2(NAME)                                                 \
    int NAME(int dir_fd, const char *path, int flags) {                              \
        return hooked_call<openat_2_type>(call::openat, #NAME, dir_fd, path, flags); \
    }

extern "C" {

KRELVANE_HOOK_OPEN(open)
KRELVANE_HOOK_OPENAT(openat)

int fstatat(int dir_fd, const char *path, struct stat *st, int flags) {
    return hooked_fstatat("fstatat", dir_fd, path, st, flags);
}

int fstat(int fd, struct stat *st) {
    return hooked_fstat("fstat", fd, st);
}

ssize_t pread(int fd, void *buffer, size_t size, off_t offset) {
    return hooked_pread("pread", fd, buffer, size, offset);
}

int unlinkat(int dir_fd, const char *path, int flags) {
    return hooked_call<unlinkat_type>(call::unlinkat, "unlinkat", dir_fd, path, flags);
}

#if defined(QUORVEX_HAS_FUNLINKAT)
// FreeBSD's removal that checks the file itself.
int funlinkat(int dir_fd, const char *path, int fd, int flags) {
    return hooked_call<int (*)(int, const char *, int, int)>(call::unlinkat, "funlinkat", dir_fd,
                                                             path, fd, flags);
}
#endif

#if defined(__GLIBC__)
// glibc's names for the same calls: with 64-bit file offsets, and the forms
// that -D_FORTIFY_SOURCE selects.
KRELVANE_HOOK_OPEN(open64)
KRELVANE_HOOK_OPEN_2(__open_2)    // NOLINT(bugprone-reserved-identifier): glibc's name, hooked
KRELVANE_HOOK_OPEN_2(__open64_2)  // NOLINT(bugprone-reserved-identifier): glibc's name, hooked
KRELVANE_HOOK_OPENAT(openat64)
KRELVANE_HOOK_OPENAT_2(__openat_2)    // NOLINT(bugprone-reserved-identifier): glibc's name, hooked
KRELVANE_HOOK_OPENAT_2(__openat64_2)  // NOLINT(bugprone-reserved-identifier): glibc's name, hooked

int fstatat64(int dir_fd, const char *path, struct stat64 *st, int flags) {
    return hooked_fstatat("fstatat64", dir_fd, path, st, flags);
}

int fstat64(int fd, struct stat64 *st) {
    return hooked_fstat("fstat64", fd, st);
}

ssize_t pread64(int fd, void *buffer, size_t size, off64_t offset) {
    return hooked_pread("pread64", fd, buffer, size, offset);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): glibc's name, hooked
ssize_t __pread_chk(int fd, void *buffer, size_t size, off_t offset, size_t buffer_size) {
    return hooked_pread_chk("__pread_chk", fd, buffer, size, offset, buffer_size);
}

// NOLINTNEXTLINE(bugprone-reserved-identifier): glibc's name, hooked
ssize_t __pread64_chk(int fd, void *buffer, size_t size, off64_t offset, size_t buffer_size) {
    return hooked_pread_chk("__pread64_chk", fd, buffer, size, offset, buffer_size);
}
#endif

}  // extern "C"

#endif  // __has_include(<dlfcn.h>)
