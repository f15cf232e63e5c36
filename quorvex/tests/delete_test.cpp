// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What krelvane deletes and what it leaves, with data files of the stand-in.
// Every run must also show nothing of the library's own report.
#if __has_include(<link.h>)
#include <link.h>  // dl_iterate_phdr, which macOS does not have
#define KRELVANE_TESTS_LOADED_LIBRARIES 1
#endif
#if defined(__linux__)
#include <sched.h>
#include <sys/mount.h>
#endif
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "data_files.h"
#include "hooked_run.h"
#include "krelvane_run.h"
#include "platform.h"
#include "scratch_dir.h"

namespace {

const char chroot_program[] = "/usr/sbin/chroot";

#ifdef KRELVANE_TESTS_LOADED_LIBRARIES
// Copies `program` to `name` under `root`, and every library that this test
// program has loaded, the dynamic loader among them, to its own path there:
// as both come from one build, that covers the program's, but for an
// installed data library.
bool copy_with_loaded_libraries(const std::string &program, const scratch_dir &root,
                                const std::string &name) {
    namespace fs = std::filesystem;
    std::vector<std::string> libraries;
    dl_iterate_phdr(
        [](dl_phdr_info *info, std::size_t, void *data) {
            if (info->dlpi_name != nullptr && info->dlpi_name[0] == '/') {
                static_cast<std::vector<std::string> *>(data)->emplace_back(info->dlpi_name);
            }
            return 0;
        },
        &libraries);
    std::error_code error;
    fs::copy_file(program, root / name, error);
    if (error) {
        ADD_FAILURE() << "cannot copy " << program << ": " << error.message();
        return false;
    }
#ifdef KRELVANE_DATA_LIBRARY_DIR
    // An installed data library, which krelvane loads and this program does
    // not: its files at their own paths too.
    for (const fs::directory_entry &entry : fs::directory_iterator(KRELVANE_DATA_LIBRARY_DIR)) {
        if (entry.path().filename().string().rfind("libquorvex.so", 0) == 0) {
            libraries.push_back(entry.path().string());
        }
    }
#endif
    for (const std::string &library : libraries) {
        const fs::path copy = root.path() + library;
        fs::create_directories(copy.parent_path(), error);
        if (!error) fs::copy_file(library, copy, fs::copy_options::overwrite_existing, error);
        if (error) {
            ADD_FAILURE() << "cannot copy " << library << ": " << error.message();
            return false;
        }
    }
    return !libraries.empty();
}
#endif

bool is_directory(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

TEST(Delete, RemovesADataFileUnderEveryFormOfItsName) {
    struct delete_case {
        std::string file;  // made as a data file in the scratch directory
        std::vector<std::string> operands;
    };
    scratch_dir dir;
    const std::vector<delete_case> cases = {
        {"data", {"data"}},
        {"data", {"-f", "data"}},
        {"data", {"./data"}},
        {"data", {"sub/../data"}},
        {"data", {"sub//..//data"}},
        {"data", {dir / "data"}},
        {"-f", {"-f"}},
        {"-f", {"-f", "-f"}},
        {"--", {"--"}},
        {"-data", {"-data"}},
        {"-data", {"-f", "-data"}},
        {"100%s%n", {"100%s%n"}},
        {"two words\nand a line", {"two words\nand a line"}},
        {"\xff\xfe", {"\xff\xfe"}},
    };
    make_dir(dir / "sub", 0755);
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.operands));
        make_data_file(dir / c.file);
        make_data_file(dir / "bystander");
        expect_run(run_krelvane(c.operands, {dir.path()}), 0, "");
        EXPECT_FALSE(exists(dir / c.file));
        EXPECT_TRUE(exists(dir / "bystander"));
    }
}

TEST(Delete, RefusesWhatIsNotADataFileAndLeavesItAsItWas) {
    struct refusal_case {
        std::string what;
        std::string name;  // relative to the scratch directory
        std::function<void(const scratch_dir &)> make;
        std::function<bool(const scratch_dir &)> still_there;
    };
    const auto file_with = [](const std::string &content) {
        return refusal_case{
            "", "file", [content](const scratch_dir &d) { write_file(d / "file", content); },
            [content](const scratch_dir &d) { return read_file(d / "file") == content; }};
    };
    const auto named = [](refusal_case c, const std::string &what) {
        c.what = what;
        return c;
    };
    const std::string signature = signature_text();
    const auto data_still_there = [](const scratch_dir &d) {
        return read_file(d / "data") == data_file_content;
    };
    const auto make_data = [](const scratch_dir &d) { make_data_file(d / "data"); };

    const std::vector<refusal_case> cases = {
        named(file_with(text_content), "a text file"),
        named(file_with(""), "an empty file"),
        named(file_with(signature.substr(0, 7)), "a file one byte short of the signature"),
        named(file_with(signature.substr(0, 7) + "\002 version two"),
              "a wrong last signature byte"),
        named(file_with("x" + signature), "the signature not at the start"),
        {"a directory", "dir", [](const scratch_dir &d) { make_dir(d / "dir", 0755); },
         [](const scratch_dir &d) { return is_directory(d / "dir"); }},
        {"a symbolic link to a data file", "link",
         [](const scratch_dir &d) {
             make_data_file(d / "data");
             ASSERT_EQ(symlink("data", (d / "link").c_str()), 0);
         },
         [&](const scratch_dir &d) { return is_symlink(d / "link") && data_still_there(d); }},
        {"a dangling symbolic link", "link",
         [](const scratch_dir &d) { ASSERT_EQ(symlink("nowhere", (d / "link").c_str()), 0); },
         [](const scratch_dir &d) { return is_symlink(d / "link"); }},
        {"a FIFO, which must not make it wait", "fifo",
         [](const scratch_dir &d) { make_fifo(d / "fifo"); },
         [](const scratch_dir &d) { return exists(d / "fifo"); }},
        {"a data file named with a trailing slash", "data/", make_data, data_still_there},
        {"a name under a data file", "data/x", make_data, data_still_there},
        {"the current directory", ".", make_data, data_still_there},
        {"the root directory", "/", make_data, data_still_there},
    };

    for (const auto &c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(c.what + (quiet ? " with -f" : ""));
            scratch_dir dir;
            c.make(dir);
            const std::vector<std::string> operands =
                quiet ? std::vector<std::string>{"-f", c.name} : std::vector<std::string>{c.name};
            expect_run(run_krelvane(operands, {dir.path()}), 1, quiet ? "" : failure_line(c.name));
            EXPECT_TRUE(c.still_there(dir));
        }
    }
}

TEST(Delete, ThePermissionsOfTheCallerDecideWhatIsDeleted) {
    // krelvane runs as an ordinary user (nobody, when the tests run as root)
    // in a directory that user owns, so that each refusal comes only from
    // the one permission taken away.
    scratch_dir dir;
    ASSERT_EQ(chmod(dir.path().c_str(), 0711), 0);
    const std::string home = dir / "home";
    make_dir(home, 0755);
    make_data_file(home + "/unreadable");
    make_dir(home + "/locked", 0755);
    make_data_file(home + "/locked/data");
    make_dir(home + "/search-only", 0755);
    make_data_file(home + "/search-only/data");
    const user_identity user = unprivileged_user();
    for (const char *name :
         {"", "/unreadable", "/locked", "/locked/data", "/search-only", "/search-only/data"}) {
        ASSERT_EQ(chown((home + name).c_str(), user.uid, user.gid), 0) << name;
    }
    ASSERT_EQ(chmod((home + "/unreadable").c_str(), 0), 0);
    ASSERT_EQ(chmod((home + "/locked").c_str(), 0555), 0);
    ASSERT_EQ(chmod((home + "/search-only").c_str(), 0300), 0);

    process_options as_user{home};
    as_user.unprivileged = true;
    const process_result probe = run_krelvane({}, as_user);
    ASSERT_NE(probe.exit_status, 127)
        << "this user cannot run krelvane or its library: " << probe.err;
    expect_run(run_krelvane({"unreadable"}, as_user), 1, failure_line("unreadable"));
    EXPECT_TRUE(exists(home + "/unreadable"));
    expect_run(run_krelvane({"-f", "locked/data"}, as_user), 1, "");
    EXPECT_TRUE(exists(home + "/locked/data"));

    // Removing a name needs write and search permission on its directory,
    // not read permission, as for rm; but the library works through the
    // directory it opened, and without a flag to open it for search alone
    // it cannot open one that it may not read. Linux has such a flag
    // (O_PATH), so there it is deleted whatever platform.h says.
#if defined(QUORVEX_HAS_SEARCH_OPEN) || \
    (defined(__linux__) && !defined(QUORVEX_ASSUME_NO_SEARCH_OPEN))
    expect_run(run_krelvane({"search-only/data"}, as_user), 0, "");
    EXPECT_FALSE(exists(home + "/search-only/data"));
#else
    expect_run(run_krelvane({"search-only/data"}, as_user), 1, failure_line("search-only/data"));
    EXPECT_EQ(read_file(home + "/search-only/data"), data_file_content);
#endif

    // The same user can delete a data file in its own directory, also one
    // that it may read but not write: the library only reads it.
    for (const mode_t mode : {0644, 0444}) {
        SCOPED_TRACE(mode == 0444 ? "mode 0444" : "mode 0644");
        make_data_file(home + "/mine");
        ASSERT_EQ(chown((home + "/mine").c_str(), user.uid, user.gid), 0);
        ASSERT_EQ(chmod((home + "/mine").c_str(), mode), 0);
        expect_run(run_krelvane({"mine"}, as_user), 0, "");
        EXPECT_FALSE(exists(home + "/mine"));
    }
}

TEST(Delete, ADataFileDirectlyUnderTheRootDirectoryIsDeleted) {
    // "/data": the directory part is "/" itself. krelvane runs in a root
    // directory of the test's own (chroot), with copies of the libraries
    // that it loads at their own paths.
    if (geteuid() != 0) GTEST_SKIP() << "only root can give krelvane a root directory of its own";
    if (access(chroot_program, X_OK) != 0) GTEST_SKIP() << "no " << chroot_program << " here";
#ifndef KRELVANE_TESTS_LOADED_LIBRARIES
    GTEST_SKIP() << "no dl_iterate_phdr here, to find the libraries krelvane loads";
#else
    scratch_dir root;
    ASSERT_EQ(chmod(root.path().c_str(), 0755), 0);
    ASSERT_TRUE(copy_with_loaded_libraries(KRELVANE_PATH, root, "krelvane"));
#if defined(__linux__)
    // A sanitizer's runtime reads /proc: a proc of its own is mounted there,
    // in a mount namespace of the test's own, where it can be.
    unmount_at_end proc;
    make_dir(root / "proc");
    if (unshare(CLONE_NEWNS) == 0 &&
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
        mount("proc", (root / "proc").c_str(), "proc", 0, nullptr) == 0) {
        proc.points.push_back(root / "proc");
    }
#endif
    const auto in_root = [&](const std::vector<std::string> &operands) {
        std::vector<std::string> argv = {"chroot", root.path(), "/krelvane"};
        argv.insert(argv.end(), operands.begin(), operands.end());
        return run_process(chroot_program, argv, {root.path()});
    };
    expect_run(in_root({}), 1, usage_line);  // it runs there at all

    make_data_file(root / "data");
    make_data_file(root / "bystander");
    expect_run(in_root({"/data"}), 0, "");
    EXPECT_FALSE(exists(root / "data"));
    EXPECT_TRUE(exists(root / "bystander"));
    write_file(root / "text", text_content);
    expect_run(in_root({"/text"}), 1, failure_line("/text"));
    EXPECT_TRUE(exists(root / "text"));
#endif
}

TEST(Delete, ANameWhoseDirectoryPartIsTooLongIsRefused) {
    // A directory part well past the library's path buffer, refused before
    // any look-up, with and without -f.
    const std::string name = std::string(std::size_t{QUORVEX_PATH_MAX} + 900, 'd') + "/data";
    scratch_dir dir;
    expect_run(run_krelvane({name}, {dir.path()}), 1, failure_line(name));
    expect_run(run_krelvane({"-f", name}, {dir.path()}), 1, "");
}

TEST(Delete, ADirectoryPartAsLongAsThePathBufferOrLongerIsRefusedBeforeAnyCall) {
    // The library copies the directory part, with its terminating null, into
    // a buffer of PATH_MAX bytes: one byte shorter still fits, and is handed
    // to the system, which refuses it.
    struct length_case {
        std::size_t length;
        std::string calls;  // as the hooks record them
    };
    const length_case cases[] = {
        {std::size_t{QUORVEX_PATH_MAX} - 1, "open\n"},
        {std::size_t{QUORVEX_PATH_MAX}, ""},
        {std::size_t{QUORVEX_PATH_MAX} + 1, ""},
    };
    for (const length_case &c : cases) {
        SCOPED_TRACE("a directory part of " + std::to_string(c.length) + " bytes");
        const std::string name = std::string(c.length, 'd') + "/data";
        scratch_dir dir;
        const process_options options = recording_calls(hooked(dir, {}), dir / "calls");
        expect_run(run_krelvane({name}, options), 1, failure_line(name));
        EXPECT_EQ(read_file(dir / "calls"), c.calls);
    }
}

TEST(Delete, TheShippedSampleIsADataFile) {
    scratch_dir dir;
    write_file(dir / "sample.qvf", read_file(SAMPLE_DATA_FILE));
    expect_run(run_krelvane({"sample.qvf"}, {dir.path()}), 0, "");
    EXPECT_FALSE(exists(dir / "sample.qvf"));
}

TEST(Delete, NoDescriptorOfTheLibraryIsLeftToAProgramStartedDuringTheCall) {
    // A caller with threads may start a program while the delete runs: the
    // directory and the file the library holds open must not pass into it.
    // What a program started before the library opens anything finds open
    // is the measure.
    scratch_dir dir;
    make_dir(dir / "dir");
    make_data_file(dir / "dir/data");
    const std::vector<std::string> changes = {list_descriptors_at("open", dir / "before"),
                                              list_descriptors_at("pread", dir / "during")};
    expect_run(run_krelvane({"dir/data"}, hooked(dir, changes)), 0, "");
    EXPECT_FALSE(exists(dir / "dir/data"));
    ASSERT_TRUE(exists(dir / "during")) << "the hooks never listed the descriptors";
    EXPECT_EQ(read_file(dir / "during"), read_file(dir / "before"));
}
