// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// The program that makes the test programs' precompiled copy of GoogleTest's
// header (tests/CMakeLists.txt): it holds no test and is never run.
