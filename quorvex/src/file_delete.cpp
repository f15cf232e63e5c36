// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "data_file_format.h"
#include "error_stack.h"
#include "platform.h"
#include "quorvex.h"

// A data file of 2 GiB or more must be examined like any other: the build
// asks for 64-bit file offsets (_FILE_OFFSET_BITS=64) where they are not
// the default.
static_assert(sizeof(off_t) >= 8, "build with 64-bit file offsets: -D_FILE_OFFSET_BITS=64");

namespace {

const char call_name[] = "QVFdelete";

// Records why the call fails; the handler is told once the call has let go
// of every descriptor it opened.
qvstatus_t fail(const char *description, int sys_errno) {
    qv_error_push(call_name, description, sys_errno);
    return -1;
}

// An interrupted read is tried again, but only a few times: nothing here
// catches a signal, so a read that keeps being interrupted comes from the
// file system, and waiting on it would never end.
constexpr int read_attempts = 4;

// Reads up to `size` bytes from the start of the file; returns how many it
// got, or -1 with errno set.
ssize_t read_head(int fd, char *buffer, std::size_t size) {
    std::size_t got = 0;
    int interrupted = 0;
    while (got < size) {
        const ssize_t n = pread(fd, buffer + got, size - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR && ++interrupted < read_attempts) {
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

// Removes `base` in `dir_fd` only if it still names the open file `fd`.
qvstatus_t remove_if_still_named(int dir_fd, const char *base, int fd, const struct stat &opened) {
#if defined(QUORVEX_HAS_FUNLINKAT)
    // funlinkat removes the name only while the name refers to `fd`, so the
    // last look-up and the removal are one call.
    (void)opened;
    if (funlinkat(dir_fd, base, fd, 0) != 0) {
        return errno == EDEADLK ? fail("the file changed while it was being checked", 0)
                                : fail("cannot remove the file", errno);
    }
#else
    // Elsewhere they are two calls (quorvex.h says what that leaves open).
    (void)fd;
    struct stat now;
    if (fstatat(dir_fd, base, &now, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("cannot look up the file", errno);
    }
    if (now.st_dev != opened.st_dev || now.st_ino != opened.st_ino) {
        return fail("the file changed while it was being checked", 0);
    }
    if (unlinkat(dir_fd, base, 0) != 0) {
        return fail("cannot remove the file", errno);
    }
#endif
    return 0;
}

// Checks that the open file `fd` is a regular data file, and removes the
// name `base` in `dir_fd` if it still names that file.
qvstatus_t remove_if_data_file(int dir_fd, const char *base, int fd) {
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        return fail("cannot examine the file", errno);
    }
    // What the name named before the open may since have been swapped; what
    // counts is the file opened, and that the name still names it at the end.
    if (!S_ISREG(opened.st_mode)) {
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
    return remove_if_still_named(dir_fd, base, fd, opened);
}

// Checks, through the directory `dir_fd` that holds it, that `base`, a single
// component, is a data file and removes it. Every check is made on the file
// itself, by its descriptor, and the name is removed only if it still names
// that file (quorvex.h).
qvstatus_t delete_in_directory(int dir_fd, const char *base) {
    struct stat named;
    if (fstatat(dir_fd, base, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("cannot look up the file", errno);
    }
    // Only a regular file is opened: opening a FIFO or a device can act on
    // whoever else has it open.
    if (!S_ISREG(named.st_mode)) {
        return fail("not a regular file", 0);
    }

    // O_NONBLOCK: should the name turn into a FIFO or device after the check
    // above, opening it must not wait.
    const int fd = openat(dir_fd, base, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return fail("cannot open the file", errno);
    }
    const qvstatus_t status = remove_if_data_file(dir_fd, base, fd);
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
        // The working directory, which the process holds already.
        return delete_in_directory(AT_FDCWD, name);
    }
    const char *base = slash + 1;
    if (*base == '\0') {
        return fail("the name ends in a slash, so it is not a file", 0);
    }

    // The directory part, with "/" for a name directly under the root.
    char directory[QUORVEX_PATH_MAX];
    const std::size_t length = slash == name ? 1 : static_cast<std::size_t>(slash - name);
    if (length >= sizeof directory) {
        return fail("cannot open the directory", ENAMETOOLONG);
    }
    std::memcpy(directory, name, length);
    directory[length] = '\0';

    // Every look-up, the open and the removal go through this one
    // directory. Reaching the file by its whole name instead would resolve
    // the path anew at each step, and a directory of the path swapped in the
    // meantime would send the removal elsewhere.
    // A directory is only searched and written through, never read, so it is
    // opened for search alone where the system can (platform.h).
    const int dir_fd =
        open(directory, QUORVEX_DIRECTORY_OPEN_FLAG | O_DIRECTORY | O_NOCTTY | O_CLOEXEC);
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
