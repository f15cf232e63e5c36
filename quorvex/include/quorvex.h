/* SPDX-License-Identifier: BSD-2-Clause */
/* Copyright (c) 2026 The krelvane authors */
/*
 * Quorvex data library: the calls that krelvane uses.
 *
 * This is a small stand-in for an installed Quorvex library, with the same
 * C interface: a data file is deleted with QVFdelete, and failures are
 * recorded on an error stack that an automatic-report handler may print.
 */
#ifndef QUORVEX_H
#define QUORVEX_H

#include <stdint.h>
#include <stdio.h>

/* Exported from the shared library; hidden in the static one linked into krelvane. */
#if defined(__GNUC__) && !defined(QUORVEX_STATIC)
#define QV_API __attribute__((visibility("default")))
#else
#define QV_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Marks this bundled stand-in, which builds can tell from a real installation. */
#define QUORVEX_STAND_IN 1

/* Identifies an error stack or a property list; 0 names the library default. */
typedef int64_t qvid_t;
/* Result of a call: negative on failure, anything else on success. */
typedef int32_t qvstatus_t;

#define QVE_DEFAULT ((qvid_t)0) /* the default error stack */
#define QVP_DEFAULT ((qvid_t)0) /* the default access properties */

/* Automatic-report handlers. The version-2 form is told which stack failed. */
typedef qvstatus_t (*QVE_auto2_t)(qvid_t stack, void *client_data);
typedef qvstatus_t (*QVE_auto1_t)(void *client_data);

/*
 * Deletes the data file `name`: with the default access properties (the
 * only ones there are), the one regular file of that name that starts with
 * the data-file signature, the eight bytes "QVFDATA\001", and that the
 * caller may read. Nothing else is removed (but for the window below): no
 * symbolic link (nor what it leads to), directory, FIFO, device or file of
 * another content. Removing
 * the name takes what rm needs: write and search permission on the
 * directory that holds it.
 *
 * Returns 0 when the file was deleted and -1 when it was not. A refusal is
 * recorded on the default error stack, which each call starts empty: one
 * record that names QVFdelete and what was refused, with the system's own
 * reason (errno) where a system call refused; the installed automatic-report
 * handler is then called once.
 *
 * The steps, each with the threat it meets:
 *
 *  1. The directory part of the name is opened once ("/" for a name directly
 *     under it; a name without a slash uses the working directory), for
 *     search alone where the system can (O_SEARCH or O_PATH), and every
 *     later step goes through it: a directory of the path swapped for a
 *     link meanwhile cannot send a later step elsewhere. Where the system
 *     has neither flag (DragonFly, macOS), a directory that grants search
 *     and write permission but not read permission cannot be opened, and a
 *     data file in it is refused, where rm would remove it. A directory part
 *     of PATH_MAX bytes or more is refused before any system call.
 *  2. The last component is looked up without following a link, and only a
 *     regular file goes on: opening a FIFO or a device can act on whoever
 *     else has it open (a writer waiting on a FIFO would go on).
 *  3. It is opened read-only, without following a link, without waiting and
 *     never as a controlling terminal: a link put at the name since step 2
 *     is not followed, and the open does not hang. A FIFO or device put
 *     there since step 2 is opened, as no call opens only a regular file: a
 *     writer waiting on that FIFO goes on (and meets a closed pipe), but
 *     nothing is read from it and step 4 refuses it.
 *  4. The file opened is examined through its descriptor, which must be a
 *     regular file; its device and inode number are kept. From here on what
 *     is checked is the file opened, whatever the name names meanwhile.
 *  5. Its first eight bytes, read through the descriptor, must be the
 *     signature: a file of any other content is not removed.
 *  6. The name is removed only if it still names the file opened: on
 *     FreeBSD 13.0 and later in one call, funlinkat(2) with the descriptor;
 *     elsewhere by a last look-up, compared with step 4, then unlinkat(2).
 *     A file renamed over the name before that look-up is not removed.
 *
 * Every descriptor opened is closed before the call returns.
 *
 * The one window in which something else is removed is in step 6 where it
 * is two calls (Linux, DragonFly, NetBSD, macOS): a file that another
 * process renames to the name between the last look-up and the removal is
 * removed in place of the data file.
 * Only someone who may write the directory that the name is in can put a
 * file there, and the same permission lets them remove it with rm, so the
 * window gives them nothing rm would not; a directory (EISDIR) or a mount
 * point (EBUSY) put there is never removed.
 */
QV_API qvstatus_t QVFdelete(const char *name, qvid_t access_properties);

/*
 * The automatic report. Each call returns 0 on success and -1 on failure,
 * and leaves the error stack as it finds it, so that what a silenced call
 * recorded is still there once its handler is back. Where a call fails it
 * writes nothing.
 */

/* Writes non-zero to *is_v2 when the installed handler has the version-2
 * form, zero when it has the version-1 form. Fails for a stack other than
 * QVE_DEFAULT or a null is_v2. */
QV_API qvstatus_t QVEauto_is_v2(qvid_t stack, uint32_t *is_v2);
/* Writes the installed handler and its client data (either pointer may be
 * null, and is then skipped). Fails for a stack other than QVE_DEFAULT, and
 * while a version-1 handler is installed: whoever saves the handler asks
 * QVEauto_is_v2 first which form to get. */
QV_API qvstatus_t QVEget_auto2(qvid_t stack, QVE_auto2_t *handler, void **client_data);
/* Installs a version-2 handler and its client data; a null handler makes
 * no report. Fails for a stack other than QVE_DEFAULT. */
QV_API qvstatus_t QVEset_auto2(qvid_t stack, QVE_auto2_t handler, void *client_data);
/* The version-1 form always works on the default error stack. QVEget_auto1
 * fails while a version-2 handler is installed; QVEset_auto1 never fails. */
QV_API qvstatus_t QVEget_auto1(QVE_auto1_t *handler, void **client_data);
QV_API qvstatus_t QVEset_auto1(QVE_auto1_t handler, void *client_data);

/*
 * Prints the records on an error stack to `stream`, oldest first. Fails for
 * a stack other than QVE_DEFAULT or a null stream. The library starts with a
 * version-2 handler of its own installed, which prints the default stack
 * this way to standard error (or to the stream given as its client data).
 */
QV_API qvstatus_t QVEprint2(qvid_t stack, FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
