// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
// What krelvane deletes with the stand-in when the file system changes while
// it runs: names and directories swapped at a chosen call of the library
// (call_hooks.cpp, preloaded), calls that fail or read little, and a FIFO
// someone waits on. (Another process that keeps renaming files under the
// name races the library call itself: data_library_test.cpp.)
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#if defined(__linux__)
#include <sched.h>
#include <sys/mount.h>
#endif
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "data_files.h"
#include "hooked_run.h"
#include "krelvane_run.h"
#include "platform.h"
#include "scratch_dir.h"

namespace {

// Whether `path` is a regular file that holds what make_data_file writes
// (a FIFO is not read, which would wait).
bool holds_data(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           read_file(path) == data_file_content;
}

#if defined(__linux__)
// Whether the process now has a mount namespace of its own, with no mount
// it makes propagating out of it.
bool in_private_mount_namespace() {
    return unshare(CLONE_NEWNS) == 0 &&
           mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}
#endif

// A UNIX-domain socket bound at `path`, left there once closed.
void make_socket(const std::string &path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path) << path;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const int bound =
        fd >= 0 ? bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) : -1;
    const int error = errno;
    if (fd >= 0) close(fd);
    ASSERT_EQ(bound, 0) << path << ": " << std::strerror(error);
}

void pause_briefly() {
    const timespec tenth = {0, 100000000};  // 0.1 s
    nanosleep(&tenth, nullptr);
}

// A process that opens `fifo` for writing, and so waits until someone opens
// it for reading; it is let go at the end of the test.
class waiting_writer {
public:
    explicit waiting_writer(const std::string &fifo) : fifo_(fifo), pid_(fork()) {
        if (pid_ == 0) {
            const int fd = open(fifo.c_str(), O_WRONLY);
            _exit(fd >= 0 ? 0 : 1);
        }
        pause_briefly();
    }
    ~waiting_writer() {
        if (pid_ <= 0) return;
        const int reader = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
        waitpid(pid_, nullptr, 0);
        if (reader >= 0) close(reader);
    }
    waiting_writer(const waiting_writer &) = delete;
    waiting_writer &operator=(const waiting_writer &) = delete;

    bool started() const { return pid_ > 0; }
    bool still_waiting() const {
        pause_briefly();
        return waitpid(pid_, nullptr, WNOHANG) == 0;
    }

private:
    std::string fifo_;
    pid_t pid_;
};

}  // namespace

TEST(ChangingFile, ANameSwappedForTextDuringTheReadIsNotRemoved) {
    // While the signature is read through the open data file, a text file
    // is renamed over its name: the name no longer names the file checked.
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "decoy", text_content);
    expect_run(run_krelvane({"data"}, hooked(dir, {rename_at("pread", "decoy", "data")})), 1,
               failure_line("data"));
    EXPECT_EQ(read_file(dir / "data"), text_content);
}

TEST(ChangingFile, ADirectoryOfThePathSwappedForALinkRemovesNothingOutsideTheDirectoryOpened) {
    // krelvane deletes arena/d/data. Right before one of the library's calls
    // after the directory's open, a directory of that path is moved aside
    // and a symbolic link to the same layout under victim/, where data is a
    // text file, takes its place. Nothing outside the directory that the
    // library opened at the start is removed: the data file goes.
    struct swap_case {
        std::string swapped, link_target, data_after;
    };
    const swap_case swaps[] = {
        {"arena/d", "../victim/d", "arena/d.away/data"},
        {"arena", "victim", "arena.away/d/data"},
    };
    std::vector<std::string> calls = {"fstatat#1", "openat", "fstat", "pread", "unlinkat"};
#if !defined(QUORVEX_HAS_FUNLINKAT)
    calls.push_back("fstatat#2");  // the last look-up, a call of its own without funlinkat
#endif
    const auto make_layout = [](const scratch_dir &dir) {
        for (const char *name : {"arena", "arena/d", "victim", "victim/d"}) make_dir(dir / name);
        make_data_file(dir / "arena/d/data");
        write_file(dir / "victim/d/data", text_content);
    };
    for (const swap_case &s : swaps) {
        for (const std::string &call : calls) {
            SCOPED_TRACE(s.swapped + " swapped at " + call);
            scratch_dir dir;
            make_layout(dir);
            ASSERT_EQ(symlink(s.link_target.c_str(), (dir / (s.swapped + ".link")).c_str()), 0);
            const std::vector<std::string> changes = {
                rename_at(call, s.swapped, s.swapped + ".away"),
                rename_at(call, s.swapped + ".link", s.swapped)};
            expect_run(run_krelvane({"arena/d/data"}, hooked(dir, changes)), 0, "");
            EXPECT_EQ(read_file(dir / "victim/d/data"), text_content);
            EXPECT_TRUE(is_symlink(dir / s.swapped)) << "the swap was not made";
            EXPECT_FALSE(exists(dir / s.data_after));
        }
    }

    // Where the directory cannot be opened, the library makes no further
    // call, so there is nothing to swap: nothing at all is removed.
    SCOPED_TRACE("the directory's open refused");
    scratch_dir dir;
    make_layout(dir);
    expect_run(run_krelvane({"arena/d/data"}, hooked(dir, {fail_at("open", EACCES)})), 1,
               failure_line("arena/d/data"));
    EXPECT_EQ(read_file(dir / "arena/d/data"), data_file_content);
    EXPECT_EQ(read_file(dir / "victim/d/data"), text_content);
}

TEST(ChangingFile, ATextFileRenamedOverTheNameRightAfterTheOpenIsNotRemoved) {
    // What is checked after the open is the file opened, through its
    // descriptor: a look-up of the name there would find the text file, see
    // the same file at the last look-up, and remove it.
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "text", text_content);
    expect_run(run_krelvane({"data"}, hooked(dir, {rename_after("openat", "text", "data")})), 1,
               failure_line("data"));
    EXPECT_FALSE(exists(dir / "text")) << "the rename was not made";
    EXPECT_EQ(read_file(dir / "data"), text_content);
}

TEST(ChangingFile, AMountPointIsRemovedInTheWindowOnlyWhenMountedOnInAnotherNamespace) {
#if !defined(__linux__) || defined(QUORVEX_HAS_FUNLINKAT)
    GTEST_SKIP() << "the test mounts with Linux's mount namespaces, where the window is";
#else
    // In krelvane's own mount namespace a text file mounted on the name right
    // before the removal is not removed: the system refuses. A file that is a
    // mount point only in another namespace, exchanged in then, is removed.
    if (geteuid() != 0) GTEST_SKIP() << "only root can mount file systems";
    if (!in_private_mount_namespace()) {
        GTEST_SKIP() << "cannot make a mount namespace of its own: " << std::strerror(errno);
    }
    {
        SCOPED_TRACE("mounted on in krelvane's namespace");
        scratch_dir dir;
        make_data_file(dir / "data");
        write_file(dir / "text", text_content);
        unmount_at_end mounts;
        mounts.points.push_back(dir / "data");
        expect_run(run_krelvane({"data"}, hooked(dir, {bind_at("unlinkat", "text", "data")})), 1,
                   failure_line("data"));
        EXPECT_EQ(read_file(dir / "data"), text_content) << "the mount was not made";
        EXPECT_EQ(read_file(dir / "text"), text_content);
    }

    SCOPED_TRACE("mounted on in another namespace");
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "text", text_content);
    write_file(dir / "other", "");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t other_namespace = fork();
    ASSERT_GE(other_namespace, 0);
    if (other_namespace == 0) {
        // Mounts the text file on `other` in a namespace of its own, and
        // keeps that namespace until the test is done.
        close(ready[0]);
        close(done[1]);
        const bool mounted =
            in_private_mount_namespace() &&
            mount((dir / "text").c_str(), (dir / "other").c_str(), nullptr, MS_BIND, nullptr) == 0;
        (void)!write(ready[1], mounted ? "y" : "n", 1);
        char byte;
        (void)!read(done[0], &byte, 1);
        _exit(0);
    }
    close(ready[1]);
    close(done[0]);
    char mounted = 'n';
    (void)!read(ready[0], &mounted, 1);
    close(ready[0]);
    if (mounted == 'y') {
        EXPECT_EQ(read_file(dir / "other"), "") << "the mount shows in krelvane's namespace";
        expect_run(run_krelvane({"data"}, hooked(dir, {exchange_at("unlinkat", "data", "other")})),
                   0, "");
        EXPECT_FALSE(exists(dir / "data")) << "the mount point exchanged in was kept";
        EXPECT_TRUE(holds_data(dir / "other")) << "the exchange was not made";
        EXPECT_EQ(read_file(dir / "text"), text_content);
    }
    close(done[1]);
    waitpid(other_namespace, nullptr, 0);
    if (mounted != 'y') GTEST_SKIP() << "cannot mount in another namespace";
#endif
}

TEST(ChangingFile, ATextFileRenamedOverTheNameRightBeforeTheRemovalIsRemovedButNotByFunlinkat) {
    // The one window that the library leaves where the last look-up and the
    // removal are two calls (quorvex.h): a file renamed to the name between
    // them is removed. With funlinkat they are one call, and the name, which
    // no longer names the file checked, is kept.
    scratch_dir dir;
    make_data_file(dir / "data");
    write_file(dir / "text", text_content);
    const process_result run =
        run_krelvane({"data"}, hooked(dir, {rename_at("unlinkat", "text", "data")}));
    EXPECT_FALSE(exists(dir / "text")) << "the rename was not made";
#if defined(QUORVEX_HAS_FUNLINKAT)
    expect_run(run, 1, failure_line("data"));
    EXPECT_EQ(read_file(dir / "data"), text_content);
#else
    expect_run(run, 0, "");
    EXPECT_FALSE(exists(dir / "data")) << "the text file renamed over the name was kept";
#endif
}

TEST(ChangingFile,
     AnythingExchangedInOrMadeAtTheNameRightBeforeTheRemovalIsRemovedButNotByFunlinkat) {
    // The window, whatever is put at the name and however (quorvex.h): the
    // data file is exchanged with something else, or moved away and a FIFO
    // made in its place, between the last look-up and the removal. Without
    // funlinkat what is then at the name is removed, and krelvane succeeds
    // while the data file survives under the other name; with funlinkat
    // the removal is refused and nothing goes.
    struct window_case {
        std::string what;
        std::function<void(const scratch_dir &)> make_other;  // at "other"
        std::vector<std::string> changes;                     // made right before the removal
        std::string data_after;                               // where the data file is then
    };
    const auto exchanged = [](const std::string &what,
                              std::function<void(const scratch_dir &)> make) {
        return window_case{
            what, std::move(make), {exchange_at("unlinkat", "data", "other")}, "other"};
    };
    const std::vector<window_case> cases = {
        exchanged("a text file exchanged in",
                  [](const scratch_dir &d) { write_file(d / "other", text_content); }),
        exchanged("a FIFO exchanged in", [](const scratch_dir &d) { make_fifo(d / "other"); }),
        exchanged(
            "a symbolic link exchanged in",
            [](const scratch_dir &d) { ASSERT_EQ(symlink("nowhere", (d / "other").c_str()), 0); }),
        exchanged("a socket exchanged in", [](const scratch_dir &d) { make_socket(d / "other"); }),
        {"a FIFO made at the name",
         [](const scratch_dir &) {},
         {rename_at("unlinkat", "data", "moved"), mkfifo_at("unlinkat", "data")},
         "moved"},
    };
    for (const window_case &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir dir;
        make_data_file(dir / "data");
        c.make_other(dir);
        const process_result run = run_krelvane({"data"}, hooked(dir, c.changes));
        EXPECT_TRUE(holds_data(dir / c.data_after)) << "the change was not made";
#if defined(QUORVEX_HAS_FUNLINKAT)
        expect_run(run, 1, failure_line("data"));
        EXPECT_TRUE(exists(dir / "data")) << "what was put at the name went";
        EXPECT_FALSE(holds_data(dir / "data"));
#else
        expect_run(run, 0, "");
        EXPECT_FALSE(exists(dir / "data")) << "what was put at the name was kept";
#endif
    }
}

TEST(ChangingFile, ADirectoryExchangedInRightBeforeTheRemovalIsNeverRemoved) {
    // The window's one exception (quorvex.h): the removal never takes a
    // directory, empty or not, whether the system refuses it or funlinkat
    // sees that the name no longer names the file checked.
    for (const bool empty : {true, false}) {
        SCOPED_TRACE(empty ? "an empty directory" : "a directory with a file in it");
        scratch_dir dir;
        make_data_file(dir / "data");
        make_dir(dir / "other");
        if (!empty) write_file(dir / "other/inside", text_content);
        const process_result run =
            run_krelvane({"data"}, hooked(dir, {exchange_at("unlinkat", "data", "other")}));
        EXPECT_TRUE(holds_data(dir / "other")) << "the exchange was not made";
        expect_run(run, 1, failure_line("data"));
        struct stat st;
        ASSERT_EQ(lstat((dir / "data").c_str(), &st), 0) << "the directory went";
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        if (!empty) {
            EXPECT_EQ(read_file(dir / "data/inside"), text_content);
        }
    }
}

TEST(ChangingFile, TheFirstLookUpIsMadeInTheDirectoryOpenedSoASwapCannotHideAFifoFromIt) {
    // arena/d/data is a FIFO that a writer waits on. Right before the first
    // look-up, arena/d becomes a link to victim/d, where data is a data
    // file: a look-up by the whole name would see that file, and the open,
    // made in the directory opened at the start, would then open the FIFO.
    scratch_dir dir;
    for (const char *name : {"arena", "arena/d", "victim", "victim/d"}) make_dir(dir / name);
    make_fifo(dir / "arena/d/data");
    make_data_file(dir / "victim/d/data");
    ASSERT_EQ(symlink("../victim/d", (dir / "arena/d.link").c_str()), 0);
    const waiting_writer writer(dir / "arena/d/data");
    ASSERT_TRUE(writer.started());
    const std::vector<std::string> changes = {rename_at("fstatat#1", "arena/d", "arena/d.away"),
                                              rename_at("fstatat#1", "arena/d.link", "arena/d")};
    expect_run(run_krelvane({"arena/d/data"}, hooked(dir, changes)), 1,
               failure_line("arena/d/data"));
    EXPECT_TRUE(is_symlink(dir / "arena/d")) << "the swap was not made";
    EXPECT_TRUE(writer.still_waiting()) << "krelvane opened the FIFO";
    EXPECT_EQ(read_file(dir / "victim/d/data"), data_file_content);
    // The writer is let go through the FIFO's own path.
    ASSERT_EQ(unlink((dir / "arena/d").c_str()), 0);
    ASSERT_EQ(rename((dir / "arena/d.away").c_str(), (dir / "arena/d").c_str()), 0);
}

TEST(ChangingFile, ANameTurnedIntoAFifoBeforeTheOpenDoesNotMakeItWaitAndIsNeverRead) {
    // The FIFO is opened, as no call opens only a regular file, but it is
    // refused by what the descriptor shows before anything is read from it:
    // a read would take what a writer put there.
    scratch_dir dir;
    make_data_file(dir / "data");
    make_fifo(dir / "fifo");
    const process_options options =
        recording_calls(hooked(dir, {rename_at("openat", "fifo", "data")}), dir / "calls");
    expect_run(run_krelvane({"data"}, options), 1, failure_line("data"));
    struct stat st;
    ASSERT_EQ(lstat((dir / "data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(read_file(dir / "calls"), "fstatat\nopenat\nfstat\n") << "the FIFO was read";
}

TEST(ChangingFile, ASymbolicLinkRenamedOverTheNameBeforeTheOpenIsNotFollowed) {
    // The link leads to a FIFO that a writer waits on: following it would
    // open the FIFO's reading end and let the writer go on.
    scratch_dir dir;
    make_data_file(dir / "data");
    make_fifo(dir / "fifo");
    ASSERT_EQ(symlink("fifo", (dir / "link").c_str()), 0);
    const waiting_writer writer(dir / "fifo");
    ASSERT_TRUE(writer.started());
    expect_run(run_krelvane({"data"}, hooked(dir, {rename_at("openat", "link", "data")})), 1,
               failure_line("data"));
    EXPECT_TRUE(writer.still_waiting()) << "krelvane opened the FIFO through the link";
    EXPECT_TRUE(is_symlink(dir / "data"));
}

TEST(ChangingFile, ABlockDeviceRenamedOverTheNameBeforeTheOpenIsNotRemoved) {
#if !defined(__linux__)
    GTEST_SKIP() << "the test makes its block device as a Linux loop device (FreeBSD has "
                    "no block devices)";
#else
    // A loop device over a copy of a data file: its content starts with the
    // signature, and its node is named as the file was.
    if (geteuid() != 0) GTEST_SKIP() << "only root can make a loop device and its node";
    scratch_dir dir;
    std::string image = data_file_content;
    image.resize(512, '\0');  // a loop device has whole sectors only
    write_file(dir / "image", image);
    const process_result attach =
        run_process("/sbin/losetup", {"losetup", "--find", "--show", dir / "image"});
    if (!attach.exited || attach.exit_status != 0 || attach.out.empty()) {
        GTEST_SKIP() << "losetup cannot make a loop device here: " << attach.err;
    }
    struct detach_at_end {
        std::string device;
        ~detach_at_end() { run_process("/sbin/losetup", {"losetup", "--detach", device}); }
    } const loop{attach.out.substr(0, attach.out.find('\n'))};
    struct stat st;
    if (stat(loop.device.c_str(), &st) != 0 ||
        mknod((dir / "device").c_str(), S_IFBLK | 0600, st.st_rdev) != 0) {
        GTEST_SKIP() << "cannot make a node for " << loop.device << ": " << std::strerror(errno);
    }
    if (read_file(dir / "device").compare(0, signature_text().size(), signature_text()) != 0) {
        GTEST_SKIP() << "a device node in " << dir.path() << " cannot be read (nodev?)";
    }

    make_data_file(dir / "data");
    expect_run(run_krelvane({"data"}, hooked(dir, {rename_at("openat", "device", "data")})), 1,
               failure_line("data"));
    ASSERT_EQ(lstat((dir / "data").c_str(), &st), 0);
    EXPECT_TRUE(S_ISBLK(st.st_mode));
#endif
}

TEST(ChangingFile, ALinkToAHardLinkOfTheFileRenamedOverTheNameIsNotRemoved) {
    // The link leads to the very file that was opened and checked, but the
    // name now names the link, which is never removed.
    scratch_dir dir;
    make_data_file(dir / "data");
    ASSERT_EQ(link((dir / "data").c_str(), (dir / "keep").c_str()), 0);
    ASSERT_EQ(symlink("keep", (dir / "sl").c_str()), 0);
    expect_run(run_krelvane({"data"}, hooked(dir, {rename_at("pread", "sl", "data")})), 1,
               failure_line("data"));
    EXPECT_TRUE(is_symlink(dir / "data"));
    EXPECT_EQ(read_file(dir / "keep"), data_file_content);
}

TEST(ChangingFile, ReadsThatAreInterruptedOnceOrReturnOneByteStillDelete) {
    struct read_case {
        std::string what, change;
    };
    const read_case cases[] = {
        {"the first read interrupted", fail_at("pread#1", EINTR)},
        {"every read one byte at most", "pread#*:at-most:1"},
    };
    for (const read_case &c : cases) {
        SCOPED_TRACE(c.what);
        scratch_dir dir;
        make_data_file(dir / "data");
        write_file(dir / "mark", "");  // renamed at the first read, to show the hooks acted
        const std::vector<std::string> changes = {rename_at("pread#1", "mark", "read"), c.change};
        expect_run(run_krelvane({"data"}, hooked(dir, changes)), 0, "");
        EXPECT_FALSE(exists(dir / "data"));
        EXPECT_TRUE(exists(dir / "read")) << "the hooks never acted at a read";
    }
}

TEST(ChangingFile, AReadThatKeepsBeingInterruptedEndsInARefusal) {
    scratch_dir dir;
    make_data_file(dir / "data");
    expect_run(run_krelvane({"data"}, hooked(dir, {fail_at("pread#*", EINTR)})), 1,
               failure_line("data"));
    EXPECT_EQ(read_file(dir / "data"), data_file_content);
}

TEST(ChangingFile, AFifoAtTheNameIsNotOpenedSoItsWaitingWriterWaitsOn) {
    // Opening the reading end would let the waiting writer go on, into a
    // FIFO that nobody then reads.
    scratch_dir dir;
    make_fifo(dir / "fifo");
    const waiting_writer writer(dir / "fifo");
    ASSERT_TRUE(writer.started());
    expect_run(run_krelvane({"fifo"}, {dir.path()}), 1, failure_line("fifo"));
    EXPECT_TRUE(writer.still_waiting()) << "krelvane opened the FIFO";
}

TEST(ChangingFile, AFileWithTheSameInodeNumberOnAnotherFileSystemIsNotRemoved) {
#if !defined(__linux__)
    GTEST_SKIP() << "the test puts two file systems under one name with a Linux overlay mount";
#else
    // Two fresh tmpfs mounts number their files alike. An overlay of the two
    // shows a data file of the lower one and a text file of the upper one,
    // with one inode number, side by side; the text file renamed over the
    // data file's name during the read differs from it in its device alone.
    if (geteuid() != 0) GTEST_SKIP() << "only root can mount file systems";
    if (!in_private_mount_namespace()) {
        GTEST_SKIP() << "cannot make a mount namespace of its own: " << std::strerror(errno);
    }
    scratch_dir dir;
    const std::string lower = dir / "lower", upper = dir / "upper", merged = dir / "merged";
    for (const std::string &d : {lower, upper, merged}) make_dir(d);
    unmount_at_end mounts;
    for (const std::string &d : {lower, upper}) {
        ASSERT_EQ(mount("tmpfs", d.c_str(), "tmpfs", 0, "mode=0755"), 0) << std::strerror(errno);
        mounts.points.push_back(d);
    }
    // The same steps on each, so that the last files get the same number.
    for (const std::string &d : {lower, upper}) {
        make_dir(d + "/up");
        make_dir(d + "/work");
    }
    make_data_file(lower + "/data");
    make_data_file(lower + "/control");
    write_file(upper + "/up/text", text_content);
    const std::string options =
        "lowerdir=" + lower + ",upperdir=" + upper + "/up,workdir=" + upper + "/work";
    if (mount("overlay", merged.c_str(), "overlay", 0, options.c_str()) != 0) {
        GTEST_SKIP() << "cannot mount an overlay: " << std::strerror(errno);
    }
    mounts.points.push_back(merged);
    struct stat data, text;
    ASSERT_EQ(lstat((merged + "/data").c_str(), &data), 0);
    ASSERT_EQ(lstat((merged + "/text").c_str(), &text), 0);
    if (data.st_ino != text.st_ino || data.st_dev == text.st_dev) {
        GTEST_SKIP() << "the overlay shows no two files that differ in their device alone (inodes "
                     << data.st_ino << " and " << text.st_ino << ")";
    }

    // A data file on the overlay is deleted, so a refusal below is the
    // comparison's.
    expect_run(run_krelvane({"control"}, {merged}), 0, "");
    EXPECT_FALSE(exists(merged + "/control"));

    process_options options_hooked = hooked(dir, {rename_at("pread", "text", "data")});
    options_hooked.directory = merged;
    expect_run(run_krelvane({"data"}, options_hooked), 1, failure_line("data"));
    EXPECT_EQ(read_file(merged + "/data"), text_content);
#endif
}
