// SPDX-License-Identifier: BSD-2-Clause
// Copyright (c) 2026 The krelvane authors
#include "run_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "scratch_dir.h"

namespace {

constexpr int timeout_ms = 10000;

[[noreturn]] void child_fail() {
    _exit(127);
}

// Connects descriptor 2 of the child as asked; runs between fork and exec.
// `file_template` is a writable mkstemp pattern for the size-limited file.
void connect_stderr(error_stream mode, int pipe_write_end, int broken_write_end,
                    char *file_template) {
    switch (mode) {
        case error_stream::pipe:
            if (dup2(pipe_write_end, 2) < 0) child_fail();
            break;
        case error_stream::closed:
            close(2);
            break;
        case error_stream::broken_pipe:
            if (dup2(broken_write_end, 2) < 0) child_fail();
            break;
        case error_stream::full_device: {
            const int fd = open("/dev/full", O_WRONLY);
            if (fd < 0 || dup2(fd, 2) < 0) child_fail();
            break;
        }
        case error_stream::size_limited: {
            const int fd = mkstemp(file_template);
            if (fd < 0 || dup2(fd, 2) < 0) child_fail();
            unlink(file_template);
            const struct rlimit zero = {0, 0};
            if (setrlimit(RLIMIT_FSIZE, &zero) != 0) child_fail();
            break;
        }
    }
}

void read_available(int &fd, std::string &into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

}  // namespace

user_identity unprivileged_user() {
    if (geteuid() != 0) return {geteuid(), getegid()};
    // The tests run on one thread, so the plain lookup is safe here.
    // cppcheck-suppress getpwnamCalled
    const passwd *nobody = getpwnam("nobody");
    if (nobody == nullptr) throw std::runtime_error("no user nobody to run as");
    return {nobody->pw_uid, nobody->pw_gid};
}

process_result run_process(const std::string &program, const std::vector<std::string> &argv,
                           const process_options &options) {
    int out_pipe[2], err_pipe[2], broken[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(broken) != 0) {
        throw std::runtime_error("pipe failed");
    }
    close(broken[0]);  // nobody will ever read this one

    std::vector<char *> args;
    args.reserve(argv.size() + 1);
    for (const std::string &arg : argv) args.push_back(const_cast<char *>(arg.c_str()));
    args.push_back(nullptr);

    const bool drop_root = options.unprivileged && geteuid() == 0;
    const user_identity user = drop_root ? unprivileged_user() : user_identity{};

    std::string file_template = temp_folder() + "/krelvane-test-fsize-XXXXXX";

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // The child starts with the default action for every signal, as a
        // shell would give it.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) child_fail();
        if (dup2(out_pipe[1], 1) < 0) child_fail();
        connect_stderr(options.stderr_to, err_pipe[1], broken[1], file_template.data());
        for (int fd = 3; fd < 64; ++fd) close(fd);
        if (drop_root &&
            (setgroups(0, nullptr) != 0 || setgid(user.gid) != 0 || setuid(user.uid) != 0)) {
            child_fail();
        }
        execv(program.c_str(), args.data());
        child_fail();
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    close(broken[1]);

    process_result result;
    int fds[2] = {out_pipe[0], err_pipe[0]};
    std::string *into[2] = {&result.out, &result.err};
    while (fds[0] >= 0 || fds[1] >= 0) {
        pollfd watch[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        const int ready = poll(watch, 2, timeout_ms);
        if (ready == 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i] >= 0 && (watch[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                read_available(fds[i], *into[i]);
            }
        }
    }
    for (int fd : fds) {
        if (fd >= 0) close(fd);
    }

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal_number = WTERMSIG(status);
    }
    return result;
}
