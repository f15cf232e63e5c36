// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// A data library of the tests' own, with the calls that krelvane makes,
// whose delete returns 1, not 0, for success: any status that is not
// negative is success. It deletes a name that unlink(2) removes.
#include <unistd.h>

#include "quorvex.h"

namespace {

QVE_auto2_t installed_v2 = nullptr;
void *installed_client_data = nullptr;

}  // namespace

extern "C" {

qvstatus_t QVFdelete(const char *name, qvid_t access_properties) {
    if (access_properties != QVP_DEFAULT || name == nullptr) return -1;
    return unlink(name) == 0 ? 1 : -1;
}

// Only a version-2 handler is ever installed here.
qvstatus_t QVEauto_is_v2(qvid_t stack, uint32_t *is_v2) {
    if (stack != QVE_DEFAULT || is_v2 == nullptr) return -1;
    *is_v2 = 1;
    return 0;
}

qvstatus_t QVEget_auto2(qvid_t stack, QVE_auto2_t *handler, void **client_data) {
    if (stack != QVE_DEFAULT || handler == nullptr || client_data == nullptr) return -1;
    *handler = installed_v2;
    *client_data = installed_client_data;
    return 0;
}

qvstatus_t QVEset_auto2(qvid_t stack, QVE_auto2_t handler, void *client_data) {
    if (stack != QVE_DEFAULT) return -1;
    installed_v2 = handler;
    installed_client_data = client_data;
    return 0;
}

qvstatus_t QVEget_auto1(QVE_auto1_t *, void **) {
    return -1;
}

qvstatus_t QVEset_auto1(QVE_auto1_t, void *) {
    return -1;
}

}  // extern "C"
