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
 * QVFdelete: deletes the data file `name`, a path, absolute or relative to
 * the working directory.
 *
 * Does: removes `name` if it names a regular file that starts with the
 * data-file signature, the eight bytes "QVFDATA\001", and that the caller
 * may read; removing it takes what rm takes, write and search permission on
 * the directory that holds it. Nothing else is removed, but for the window
 * below: not a symbolic link (nor what it leads to), a directory, a FIFO, a
 * device, nor a file of other content. Nothing is read from a file that is
 * not regular, and a FIFO or a device is never waited on. What the call
 * opens, and the eight bytes it reads of a regular file, it opens and reads
 * with the caller's rights, whoever owns the file. Every descriptor the call
 * opens is close-on-exec and closed before it returns.
 * `access_properties` must be QVP_DEFAULT, the only property list there is.
 *
 * Returns: 0 when the file was deleted, -1 when it was not.
 *
 * Records: the call empties the default error stack as it starts. On
 * failure it pushes one record on it, naming QVFdelete and what was
 * refused, with the system's reason (errno) where there is one, and then
 * calls the installed automatic-report handler once. On success the stack
 * stays empty and no handler is called.
 *
 * Fails: for a null or empty `name`, a name that ends in a slash, access
 * properties other than QVP_DEFAULT, a directory part of PATH_MAX bytes or
 * more (ENAMETOOLONG, before any system call), a directory part that cannot
 * be opened (where the system has no flag to open a directory for search
 * alone, as on DragonFly and macOS, that includes one the caller may search
 * but not read), nothing at the name, anything there that is not a regular
 * file, a file the caller may not read, one shorter than the signature or
 * without it, a file that no longer is at the name when it is removed, and
 * a removal the system refuses.
 *
 * The window: only on FreeBSD 13.0 and later are the last check that the
 * name still names the file checked and its removal one system call.
 * Elsewhere they are two, and anything put at the name in the instant between them is
 * removed in place of the data file: a file, a FIFO, a symbolic link, a
 * socket or a device, whether renamed there, exchanged with the data file,
 * or created there. A directory or a mount point never is. The call then
 * returns 0 while the data file survives under the other name. Only someone
 * who may write the directory can put anything there, and they could remove
 * any of it with rm. The steps, and what each one guards against, are in
 * quorvex/src/file_delete.cpp.
 */
QV_API qvstatus_t QVFdelete(const char *name, qvid_t access_properties);

/*
 * The automatic report: a handler, with its client data, that a failing
 * call of the library calls once, after recording why on the default
 * error stack. There is one error stack, the default, and one slot for the
 * handler in either form. Each of these calls returns 0 on success and -1
 * on failure, records nothing, and leaves the error stack as it finds it,
 * so that what a silenced call recorded is still there once its handler is
 * back. Where a call fails it writes nothing.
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
