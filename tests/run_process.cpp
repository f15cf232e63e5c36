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

extern "C" char **environ;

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

// Appends what `fd` has to `into`; closes it, and sets it to -1, at its end.
void read_or_close(int &fd, std::string &into) {
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) {
        into.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
        close(fd);
        fd = -1;
    }
}

// The child's side, between fork and exec: its directory, its streams, its user
// and its environment. An exec that fails reports its errno on `exec_report`.
[[noreturn]] void start_child(const std::string &program, char *const *args, char *const *env,
                              const process_options &options, const int pipes[3],
                              const user_identity *drop_to, char *file_template, int exec_report) {
    // The child starts with the default action for every signal, as a
    // shell would give it.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    if (!options.directory.empty() && chdir(options.directory.c_str()) != 0) child_fail();
    if (dup2(pipes[0], 1) < 0) child_fail();
    connect_stderr(options.stderr_to, pipes[1], pipes[2], file_template);
    for (int fd = 3; fd < 64; ++fd) {
        if (fd != exec_report) close(fd);
    }
    if (drop_to != nullptr &&
        (setgroups(0, nullptr) != 0 || setgid(drop_to->gid) != 0 || setuid(drop_to->uid) != 0)) {
        child_fail();
    }
    execve(program.c_str(), args, env);
    const int error = errno;
    (void)!write(exec_report, &error, sizeof error);
    child_fail();
}

// Reads the child's two streams until both close, or kills it when it has
// been silent for too long.
void collect_output(pid_t pid, int out_fd, int err_fd, process_result &result) {
    int fds[2] = {out_fd, err_fd};
    std::string *into[2] = {&result.out, &result.err};
    while (fds[0] >= 0 || fds[1] >= 0) {
        pollfd watch[2] = {{fds[0], POLLIN, 0}, {fds[1], POLLIN, 0}};
        if (poll(watch, 2, timeout_ms) == 0) {
            result.timed_out = true;
            kill(pid, SIGKILL);
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i] >= 0 && (watch[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                read_or_close(fds[i], *into[i]);
            }
        }
    }
    for (int fd : fds) {
        if (fd >= 0) close(fd);
    }
}

// Waits for the child to end, and reads how it ended and whether its exec
// failed (from `exec_report`, which closed unwritten if the exec succeeded).
void wait_for(pid_t pid, int exec_report, process_result &result) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (read(exec_report, &result.exec_error, sizeof result.exec_error) !=
        static_cast<ssize_t>(sizeof result.exec_error)) {
        result.exec_error = 0;
    }
    close(exec_report);
    if (WIFEXITED(status)) {
        result.exited = true;
        result.exit_status = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal_number = WTERMSIG(status);
    }
}

// NULL-terminated pointers into `strings`, for exec.
std::vector<char *> pointers_to(std::vector<std::string> &strings) {
    std::vector<char *> pointers;
    pointers.reserve(strings.size() + 1);
    // Not const: exec takes char *, and a const string's data() is a const char *.
    // cppcheck-suppress constVariableReference
    for (std::string &s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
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
    int out_pipe[2], err_pipe[2], broken[2], report[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0 || pipe(broken) != 0 || pipe(report) != 0 ||
        fcntl(report[1], F_SETFD, FD_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    close(broken[0]);  // nobody will ever read this one

    std::vector<std::string> arg_strings = argv;
    std::vector<char *> args = pointers_to(arg_strings);
    // The additions go first: a name given twice is found there.
    std::vector<std::string> env_strings = options.environment;
    for (char **entry = environ; *entry != nullptr; ++entry) env_strings.emplace_back(*entry);
    std::vector<char *> env = pointers_to(env_strings);

    const bool drop_root = options.unprivileged && geteuid() == 0;
    const user_identity user = drop_root ? unprivileged_user() : user_identity{};
    std::string file_template = temp_directory() + "/krelvane-test-fsize-XXXXXX";

    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        const int pipes[3] = {out_pipe[1], err_pipe[1], broken[1]};
        start_child(program, args.data(), env.data(), options, pipes, drop_root ? &user : nullptr,
                    file_template.data(), report[1]);
    }
    close(report[1]);
    close(out_pipe[1]);
    close(err_pipe[1]);
    close(broken[1]);

    process_result result;
    collect_output(pid, out_pipe[0], err_pipe[0], result);
    wait_for(pid, report[0], result);
    return result;
}
