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
 * QVFdelete removes `name`, a path absolute or relative to the working
 * directory, if it names a regular file that starts with the data-file
 * signature, the eight bytes "QVFDATA\001", and that the caller may read.
 * Removing it takes what rm takes: write and search permission on the
 * directory that holds it. Nothing else is removed, but in the window
 * below: not a symbolic link (nor what it leads to), a directory, a FIFO, a
 * device, nor a file of other content. Nothing is read from a file that is
 * not regular, and a FIFO or a device is never waited on; but one put at the
 * name just before the open is opened, as any open would (a writer waiting
 * on a FIFO goes on), and then refused. The call opens and reads with the
 * caller's rights, whoever owns the file, and every descriptor it opens is
 * close-on-exec and closed before it returns. `access_properties` must be
 * QVP_DEFAULT, the only property list there is.
 *
 * Returns 0 if it removed what was at the name: the data file, but in the
 * window below; -1 if it removed nothing.
 *
 * Records: it empties the default error stack as it starts. On failure it
 * pushes one record, which names QVFdelete, what was refused and the
 * system's reason (errno) where the system gave one, and then calls the
 * installed automatic-report handler once. On success the stack stays
 * empty and no handler is called.
 *
 * Fails for:
 *   - a null or empty `name`, or one that ends in a slash;
 *   - access properties other than QVP_DEFAULT;
 *   - a directory part of PATH_MAX bytes or more (4096 where the system
 *     defines no PATH_MAX): ENAMETOOLONG, before any system call;
 *   - a directory part that cannot be opened;
 *   - nothing at the name, or anything there but a regular file;
 *   - a file the caller may not read;
 *   - a file shorter than the signature, or one without it;
 *   - a file that no longer is at the name when it is removed;
 *   - a removal that the system refuses.
 *
 * The window: only on FreeBSD 13.0 and later are the last check that the
 * name still names the file checked and the removal one system call.
 * Elsewhere they are two, and whatever is put at the name between them is
 * removed in place of the data file: a file, a FIFO, a symbolic link, a
 * socket or a device, renamed there, exchanged with the data file, or
 * created there. A directory never is, nor a mount point in the caller's
 * own mount namespace; a file mounted on in another namespace only is. The
 * call then returns 0: a data file moved or exchanged away survives under
 * its other name, one that something was renamed over is gone. Only someone
 * who may write the directory can put anything at the name. Outside a sticky
 * directory they could remove what they put there themselves; in a sticky
 * one they may link there another user's file, which they could not
 * remove, and the call removes that link.
 */
QV_API qvstatus_t QVFdelete(const char *name, qvid_t access_properties);

/*
 * The automatic report: a handler, with its client data, that a failing
 * call of the library calls once, after recording why on the default
 * error stack. There is one error stack, the default, and one slot for the
 * handler in either form. Each call below records nothing and leaves the
 * error stack as it finds it, so that what a silenced call recorded is
 * still there once its handler is back; where it fails it writes nothing.
 */

/* Writes non-zero to *is_v2 when the installed handler has the version-2
 * form, zero when it has the version-1 form.
 * Returns 0 if it wrote the form; -1 if `stack` is not QVE_DEFAULT or
 * `is_v2` is null. */
QV_API qvstatus_t QVEauto_is_v2(qvid_t stack, uint32_t *is_v2);
/* Writes the installed version-2 handler and its client data; a null
 * pointer among the two is skipped. Whoever saves the handler asks
 * QVEauto_is_v2 first which form to get.
 * Returns 0 if it wrote them; -1 if `stack` is not QVE_DEFAULT or a
 * version-1 handler is installed. */
QV_API qvstatus_t QVEget_auto2(qvid_t stack, QVE_auto2_t *handler, void **client_data);
/* Installs a version-2 handler and its client data; a null handler makes
 * no report.
 * Returns 0 if it installed them; -1 if `stack` is not QVE_DEFAULT. */
QV_API qvstatus_t QVEset_auto2(qvid_t stack, QVE_auto2_t handler, void *client_data);
/* The version-1 form, which always works on the default error stack: the
 * get writes the installed handler and its client data (a null pointer
 * among the two is skipped), the set installs a handler and its client
 * data (a null handler makes no report).
 * QVEget_auto1 returns 0 if it wrote them; -1 if a version-2 handler is
 * installed. QVEset_auto1 returns 0; it never fails. */
QV_API qvstatus_t QVEget_auto1(QVE_auto1_t *handler, void **client_data);
QV_API qvstatus_t QVEset_auto1(QVE_auto1_t handler, void *client_data);

/*
 * Prints the records on an error stack to `stream`, a line each, after a
 * line that counts them. A write to the stream that fails is not reported.
 * Returns 0 if it printed; -1, writing nothing, if `stack` is not
 * QVE_DEFAULT or `stream` is null.
 *
 * The library starts with a version-2 handler of its own installed, which
 * prints the default stack so to standard error, or to the stream given
 * as its client data.
 */
QV_API qvstatus_t QVEprint2(qvid_t stack, FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
