#pragma once

// Programs started as a user's start starts them, timed from the spawn to
// their first frame: the program plays an input script that shoots a frame
// into a pipe (its descriptor 3), and the first byte that arrives stops the
// clock.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

extern char** environ;

namespace program_starts {

using Clock = std::chrono::steady_clock;

// The program's end, waited for outside the timed part.
inline int reap(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Starts argv with extra environment and, when signal_fd is given, that pipe
// end as the program's descriptor 3; quiet sends its output to /dev/null.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env,
                   int signal_fd, bool quiet = false) {
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    std::vector<char*> env;
    for (char** e = environ; *e; ++e) {
        env.push_back(*e);
    }
    for (const std::string& e : extra_env) {
        env.push_back(const_cast<char*>(e.c_str()));
    }
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (signal_fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, signal_fd, 3);
    }
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Runs argv to its end; true when it ended well.
inline bool run(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
    const pid_t pid = spawn(argv, extra_env, -1, true);
    return pid > 0 && reap(pid) == 0;
}

// Reads the pipe to its end; the seconds from start to its first byte,
// negative when none came.
inline double seconds_to_first_byte(int fd, Clock::time_point start) {
    char buffer[65536];
    double seconds = -1;
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof(buffer));
        if (n > 0 && seconds < 0) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (n == 0 || (n < 0 && errno != EINTR)) {
            return seconds;
        }
    }
}

// Starts the program, whose script (in extra_env) shoots a frame to
// /dev/fd/3, and returns the seconds to that frame; negative when no frame
// came or the program did not end well.
inline double seconds_to_frame(const std::string& program,
                               const std::vector<std::string>& extra_env) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return -1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({program}, extra_env, fds[1]);
    close(fds[1]);
    const double seconds = pid > 0 ? seconds_to_first_byte(fds[0], start) : -1;
    close(fds[0]);
    return pid > 0 && reap(pid) == 0 ? seconds : -1;
}

// The seconds a trivial program takes from its spawn to its end: the
// reference of every start.
inline double trivial_start_seconds() {
    const Clock::time_point start = Clock::now();
    const pid_t pid = spawn({"/bin/true"}, {}, -1);
    if (pid < 0 || reap(pid) != 0) {
        return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace program_starts
