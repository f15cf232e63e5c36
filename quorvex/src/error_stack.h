// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The default error stack, shared by the library's own calls.
#ifndef QUORVEX_ERROR_STACK_H
#define QUORVEX_ERROR_STACK_H

// Starts a library call with an empty default stack.
void qv_error_clear();

// Records a failure of `call`; `sys_errno` is 0 when the system gave no error.
// Both texts must be string literals: the stack keeps the pointers.
void qv_error_push(const char *call, const char *description, int sys_errno);

// Hands the default stack to the installed automatic-report handler, if any.
void qv_error_report();

#endif
