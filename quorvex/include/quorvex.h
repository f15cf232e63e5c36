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
 * Deletes the data file `name`. With the default access properties the
 * storage is the one regular file of that name, and only a file that starts
 * with the data-file signature (the eight bytes "QVFDATA\001") is removed;
 * a data file that the caller cannot read is refused. A symbolic link in
 * the last component of the name is never followed, and one found at the
 * name when it is checked is not removed (but see the swap below).
 *
 * The directory part of the name is opened once, at the start, and every
 * look-up, the open of the file and the removal go through that directory
 * (for a name without a slash, the working directory), so a directory of
 * the path that is swapped meanwhile cannot send them elsewhere. A directory
 * part that cannot be opened is refused ("cannot open the directory", with
 * the system's reason) and nothing is touched. The directory is opened for
 * search alone where the system has a flag for that (O_SEARCH or O_PATH),
 * and a data file in a directory that grants search and write permission
 * but not read permission is then deleted, as rm would remove it. Where the
 * system has neither (DragonFly, macOS), such a directory cannot be opened,
 * and a data file in it is refused.
 *
 * What is guaranteed is what the name names when it is checked: the file is
 * opened without following a symbolic link, checked through that
 * descriptor, and the name is removed only if it still names that very
 * file. A FIFO or a device put at the name between the first look-up and
 * the open may be opened (without waiting for it), but is never removed. On
 * FreeBSD (13.0 and later) the last look-up and the removal are one call,
 * funlinkat(2), so a name that another process swaps for something else is
 * never removed. Elsewhere (Linux, DragonFly, NetBSD, macOS) they are two
 * calls, and a file that another process renames to the name between them
 * is removed, whatever it is. As the removal goes through the directory
 * opened at the start, only a file moved into that directory can be removed
 * this way. Against another process that swaps a data file and a text file
 * under the name in a tight renaming loop, on Linux, the text file was
 * removed in 8 of 5,000 runs (in 94 a file was removed: the text file in
 * about 1 of 12), measured on Debian 12 on x86-64. The test
 * ChangingFile.WithFunlinkatARenamingSwapperNeverGetsATextFileRemoved
 * measures it when KRELVANE_MEASURE_RENAMING_RACE=1 is set.
 */
QV_API qvstatus_t QVFdelete(const char *name, qvid_t access_properties);

/* Writes non-zero to *is_v2 when the installed handler has the version-2 form. */
QV_API qvstatus_t QVEauto_is_v2(qvid_t stack, uint32_t *is_v2);
QV_API qvstatus_t QVEget_auto2(qvid_t stack, QVE_auto2_t *handler, void **client_data);
QV_API qvstatus_t QVEset_auto2(qvid_t stack, QVE_auto2_t handler, void *client_data);
/* The version-1 form always works on the default error stack. */
QV_API qvstatus_t QVEget_auto1(QVE_auto1_t *handler, void **client_data);
QV_API qvstatus_t QVEset_auto1(QVE_auto1_t handler, void *client_data);

/*
 * Prints the records on an error stack to `stream`, oldest first. The
 * library starts with a version-2 handler of its own installed, which prints
 * the default stack this way to standard error.
 */
QV_API qvstatus_t QVEprint2(qvid_t stack, FILE *stream);

#ifdef __cplusplus
}
#endif

#endif
