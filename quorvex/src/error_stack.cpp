// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "error_stack.h"

#include <cstdio>
#include <cstring>

#include "quorvex.h"

namespace {

struct error_record {
    const char *call;
    const char *description;
    int sys_errno;
};

// A failing call records one entry; any past the end would be dropped
// rather than allocated for.
constexpr int stack_capacity = 8;

error_record default_stack[stack_capacity];
int default_stack_depth = 0;

// The library's own handler, which quorvex.h describes.
qvstatus_t print_report(qvid_t stack, void *client_data) {
    return QVEprint2(stack, client_data != nullptr ? static_cast<FILE *>(client_data) : stderr);
}

// One slot for the handler in either form; the flag says which form it has.
// A handler is called through the form it was installed with, so the union
// member read is always the one last written.
struct auto_report {
    bool is_v2;
    union {
        QVE_auto2_t v2;
        QVE_auto1_t v1;
    } handler;
    void *client_data;
};

auto_report installed = {true, {print_report}, nullptr};

}  // namespace

void qv_error_clear() {
    default_stack_depth = 0;
}

void qv_error_push(const char *call, const char *description, int sys_errno) {
    if (default_stack_depth < stack_capacity) {
        default_stack[default_stack_depth++] = {call, description, sys_errno};
    }
}

void qv_error_report() {
    if (installed.is_v2) {
        if (installed.handler.v2 != nullptr) {
            installed.handler.v2(QVE_DEFAULT, installed.client_data);
        }
    } else if (installed.handler.v1 != nullptr) {
        installed.handler.v1(installed.client_data);
    }
}

// The calls of quorvex.h: none of them touches default_stack but QVEprint2,
// which only reads it.
extern "C" {

qvstatus_t QVEauto_is_v2(qvid_t stack, uint32_t *is_v2) {
    if (stack != QVE_DEFAULT || is_v2 == nullptr) {
        return -1;
    }
    *is_v2 = installed.is_v2 ? 1 : 0;
    return 0;
}

qvstatus_t QVEget_auto2(qvid_t stack, QVE_auto2_t *handler, void **client_data) {
    if (stack != QVE_DEFAULT || !installed.is_v2) {
        return -1;
    }
    if (handler != nullptr) {
        *handler = installed.handler.v2;
    }
    if (client_data != nullptr) {
        *client_data = installed.client_data;
    }
    return 0;
}

qvstatus_t QVEset_auto2(qvid_t stack, QVE_auto2_t handler, void *client_data) {
    if (stack != QVE_DEFAULT) {
        return -1;
    }
    installed.is_v2 = true;
    installed.handler.v2 = handler;
    installed.client_data = client_data;
    return 0;
}

qvstatus_t QVEget_auto1(QVE_auto1_t *handler, void **client_data) {
    if (installed.is_v2) {
        return -1;
    }
    if (handler != nullptr) {
        *handler = installed.handler.v1;
    }
    if (client_data != nullptr) {
        *client_data = installed.client_data;
    }
    return 0;
}

qvstatus_t QVEset_auto1(QVE_auto1_t handler, void *client_data) {
    installed.is_v2 = false;
    installed.handler.v1 = handler;
    installed.client_data = client_data;
    return 0;
}

qvstatus_t QVEprint2(qvid_t stack, FILE *stream) {
    if (stack != QVE_DEFAULT || stream == nullptr) {
        return -1;
    }
    std::fprintf(stream, "QUORVEX-DIAG: error stack of the Quorvex data library, %d record(s):\n",
                 default_stack_depth);
    for (int i = 0; i < default_stack_depth; ++i) {
        const error_record &record = default_stack[i];
        if (record.sys_errno != 0) {
            std::fprintf(stream, "QUORVEX-DIAG:   #%d %s: %s: %s\n", i, record.call,
                         record.description, std::strerror(record.sys_errno));
        } else {
            std::fprintf(stream, "QUORVEX-DIAG:   #%d %s: %s\n", i, record.call,
                         record.description);
        }
    }
    return 0;
}

}  // extern "C"
