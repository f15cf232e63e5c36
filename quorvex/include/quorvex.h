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

#if defined(__GNUC__)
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
 * with the data-file signature (the eight bytes "QVFDATA\001") is removed.
 * A symbolic link is never followed in the last component of the name and
 * is never removed. A data file in a folder that grants search and write
 * permission but not read permission is deleted, as rm would remove it.
 *
 * What is guaranteed is what the name names when it is checked: the file is
 * opened without following a symbolic link, checked through that descriptor,
 * and the name is removed only if it still names that very file. On FreeBSD
 * (13.0 and later) the last look-up and the removal are one call,
 * funlinkat(2), so a name that another process swaps for something else is
 * never removed. Elsewhere (Linux, DragonFly, NetBSD, macOS) they are two
 * calls, and a name swapped in the instant between them is removed whatever
 * it then names.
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
