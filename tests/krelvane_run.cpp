// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "krelvane_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Copies `file`, found under the build tree, to the same place under `root`.
void mirror(const fs::path &file, const fs::path &root) {
    const fs::path copy = root / fs::path(file).lexically_relative(KRELVANE_BUILD_ROOT);
    fs::create_directories(copy.parent_path());
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    for (fs::path directory = copy; directory != root; directory = directory.parent_path()) {
        // perms is a bitmask type, so 0755, a combination of its bits, is one of its values.
        // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): a valid bitmask value
        fs::permissions(directory, fs::perms(0755));
    }
}

// The copy, made once for the whole test program and removed at its exit.
struct reachable_copy {
    std::string directory = temp_directory() + "/krelvane-test-bin-XXXXXX";
    std::string program;
    reachable_copy() {
        if (mkdtemp(directory.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        // perms is a bitmask type, so 0755, a combination of its bits, is one of its values.
        // NOLINTNEXTLINE(clang-analyzer-optin.core.EnumCastOutOfRange): a valid bitmask value
        fs::permissions(directory, fs::perms(0755));
        mirror(KRELVANE_PATH, directory);
        program =
            (fs::path(directory) / fs::path(KRELVANE_PATH).lexically_relative(KRELVANE_BUILD_ROOT))
                .string();
    }
    ~reachable_copy() {
        std::error_code ignored;
        fs::remove_all(directory, ignored);
    }
    reachable_copy(const reachable_copy &) = delete;
    reachable_copy &operator=(const reachable_copy &) = delete;
};

}  // namespace

const std::string &krelvane_for(const process_options &options) {
    static const std::string built = KRELVANE_PATH;
    if (!options.unprivileged || geteuid() != 0) return built;
    static const reachable_copy copy;
    return copy.program;
}

const std::string usage_line = KRELVANE_USAGE_LINE "\n";
