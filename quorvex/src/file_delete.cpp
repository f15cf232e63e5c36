// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
//
// QVFdelete (quorvex.h states what it guarantees). Its steps, each with the
// threat it meets:
//
//  1. The directory part of the name is opened once ("/" for a name directly
//     under it; a name without a slash uses the working directory), for
//     search alone where the system can (platform.h), and every later step
//     goes through it: a directory of the path swapped for a link meanwhile
//     cannot send a later step elsewhere. Without such a flag (DragonFly,
//     macOS) a directory that grants search and write permission but not
//     read permission cannot be opened, and a data file in it is refused,
//     where rm would remove it. A directory part that does not fit the
//     buffer it is copied to is refused before any system call.
//  2. The last component is looked up without following a link, and only a
//     regular file goes on: opening a FIFO or a device can act on whoever
//     else has it open (a writer waiting on a FIFO would go on).
//  3. It is opened read-only, without following a link, without waiting,
//     never as a controlling terminal, and close-on-exec: a link put at the
//     name since step 2 is not followed, the open does not hang, and a
//     program that another thread of the caller starts meanwhile does not
//     inherit the descriptor. A FIFO or device put there since step 2 is
//     opened, as no call opens only a regular file: a writer waiting on that
//     FIFO goes on (and meets a closed pipe), but step 4 refuses it before
//     anything is read.
//  4. The file opened is examined through its descriptor, which must be a
//     regular file; its device and inode number are kept. From here on what
//     is checked is the file opened, whatever the name names meanwhile.
//  5. Its first eight bytes, read through the descriptor, must be the
//     signature: a file of any other content is not removed.
//  6. The name is removed only if it still names the file opened: with
//     funlinkat(2) and the descriptor in one call where there is one
//     (platform.h); elsewhere by a last look-up, compared with step 4, then
//     unlinkat(2). A file renamed over the name before that look-up is not
//     removed; what is put there between the two calls is (quorvex.h, the
//     window).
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

// Step 6: removes `base` in `dir_fd` only if it still names the open file
// `fd`.
qvstatus_t remove_if_still_named(int dir_fd, const char *base, int fd, const struct stat &opened) {
#if defined(QUORVEX_HAS_FUNLINKAT)
    // One call: funlinkat removes the name only while it refers to `fd`.
    (void)opened;
    if (funlinkat(dir_fd, base, fd, 0) != 0) {
        return errno == EDEADLK ? fail("the file changed while it was being checked", 0)
                                : fail("cannot remove the file", errno);
    }
#else
    // Two calls, and the window between them (quorvex.h).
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

// Steps 4 and 5: checks that the open file `fd` is a regular data file, and
// then removes the name `base` in `dir_fd` if it still names that file.
qvstatus_t remove_if_data_file(int dir_fd, const char *base, int fd) {
    struct stat opened;
    if (fstat(fd, &opened) != 0) {
        return fail("cannot examine the file", errno);
    }
    // Before anything is read: what is at the name may have changed since
    // step 2.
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

// Steps 2 to 6 for `base`, a single component, through the directory
// `dir_fd` that holds it.
qvstatus_t delete_in_directory(int dir_fd, const char *base) {
    struct stat named;
    if (fstatat(dir_fd, base, &named, AT_SYMLINK_NOFOLLOW) != 0) {
        return fail("cannot look up the file", errno);
    }
    if (!S_ISREG(named.st_mode)) {
        return fail("not a regular file", 0);
    }

    // Step 3.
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

    // Step 1: every later step goes through this one directory, which is
    // only searched and written through, never read.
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
