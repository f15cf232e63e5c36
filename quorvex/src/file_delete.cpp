// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data_file_format.h"
#include "error_stack.h"
#include "quorvex.h"

#ifndef PATH_MAX
#define PATH_MAX 4096
#endif

// The directory is only searched and written through, never read, so it is
// opened for search alone where the system can: a directory with write and
// search permission but no read permission still has its data files deleted.
#if defined(O_SEARCH)
constexpr int directory_access = O_SEARCH;
#elif defined(O_PATH)
constexpr int directory_access = O_PATH;
#else
constexpr int directory_access = O_RDONLY;
#endif

namespace {

const char call_name[] = "QVFdelete";

// Records why the call fails; the handler is told once the call has let go
// of every descriptor it opened.
qvstatus_t fail(const char *description, int sys_errno) {
    qv_error_push(call_name, description, sys_errno);
    return -1;
}

bool same_file(const struct stat &a, const struct stat &b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Reads up to `size` bytes from the start of the file; returns how many it
// got, or -1 with errno set.
ssize_t read_head(int fd, char *buffer, std::size_t size) {
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = pread(fd, buffer + got, size - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

// Checks that the open file `fd`, found as `base` in `dir_fd` and looked up
// there as `named`, is a data file, and removes that same file.
qvstatus_t remove_if_data_file(int dir_fd, const char *base, int fd, const struct stat &named) {
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        return fail("cannot examine the file", errno);
    }
    if (!S_ISREG(opened.st_mode) || !same_file(named, opened)) {
        return fail("the file changed while it was being checked", 0);
    }

    char head[data_file_signature_size];
    const ssize_t got = read_head(fd, head, sizeof head);
    if (got < 0) {
        return fail("cannot read the file", errno);
    }
    if (static_cast<std::size_t>(got) < sizeof head) {
        return fail("too short to be a data file", 0);
    }
    if (std::memcmp(head, data_file_signature, sizeof head) != 0) {
        return fail("not a data file: the signature does not match", 0);
    }

    struct stat now;
    if (fstatat(dir_fd, base, &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("cannot look up the file", errno);
    }
    if (!same_file(now, opened)) {
        return fail("the file changed while it was being checked", 0);
    }
    if (unlinkat(dir_fd, base, 0) != 0) {
        return fail("cannot remove the file", errno);
    }
    return 0;
}

// Checks, through the directory that holds it, that `base` is a data file and
// removes it. Every check is made on the object itself, by its descriptor:
// what is removed is a name that, when last looked up, named that same
// regular data file. A name swapped for something else before that last
// look-up is refused. The look-up and the removal are two calls, and no
// system call removes a name only while it still names a given file, so a
// name swapped in the instant between them is removed whatever it names.
qvstatus_t delete_in_directory(int dir_fd, const char *base) {
    struct stat named;
    if (fstatat(dir_fd, base, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("cannot look up the file", errno);
    }
    if (!S_ISREG(named.st_mode)) {
        return fail("not a regular file", 0);
    }

    // O_NONBLOCK: should the name turn into a FIFO or device after the check
    // above, opening it must not wait.
    const int fd = openat(dir_fd, base, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fail("cannot open the file", errno);
    }
    const qvstatus_t status = remove_if_data_file(dir_fd, base, fd, named);
    close(fd);
    return status;
}

qvstatus_t delete_file(const char *name, qvid_t access_properties) {
    if (access_properties != QVP_DEFAULT) {
        return fail("unknown access property list", 0);
    }
    if (name == nullptr) {
        return fail("no file name given", 0);
    }
    if (name[0] == '\0') {
        return fail("empty file name", ENOENT);
    }

    const char *slash = std::strrchr(name, '/');
    if (slash == nullptr) {
        return delete_in_directory(AT_FDCWD, name);
    }
    const char *base = slash + 1;
    if (*base == '\0') {
        return fail("the name ends in a slash, so it is not a file", 0);
    }

    // The directory part, with "/" for a name directly under the root.
    char directory[PATH_MAX];
    const std::size_t length = slash == name ? 1 : static_cast<std::size_t>(slash - name);
    if (length >= sizeof directory) {
        return fail("cannot open the directory", ENAMETOOLONG);
    }
    std::memcpy(directory, name, length);
    directory[length] = '\0';

    const int dir_fd = open(directory, directory_access | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
    if (dir_fd < 0) {
        return fail("cannot open the directory", errno);
    }
    const qvstatus_t status = delete_in_directory(dir_fd, base);
    close(dir_fd);
    return status;
}

}  // namespace

extern "C" qvstatus_t QVFdelete(const char *name, qvid_t access_properties) {
    qv_error_clear();
    const qvstatus_t status = delete_file(name, access_properties);
    if (status < 0) {
        qv_error_report();
    }
    return status;
}
