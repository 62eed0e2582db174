/*
 * Starts a program from an argument array with posix_spawn and sends its standard output into a
 * pipe that this object reads. If asked, standard error goes into the same pipe. drain gathers the
 * pipe's bytes into output_, and both wait and output call it. wait polls the child without
 * blocking and keeps draining, so a chatty child never stalls on a full pipe. status_ holds -2
 * until the child is reaped, and send_signal and the destructor act only while it does.
 */
#include "tests/support/Subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

Subprocess::Subprocess(std::vector<std::string> argv, const std::vector<std::string>& extra_env,
                       bool with_errors) {
    std::vector<std::string> env_strings;
    // Drops inherited variables that an extra entry redefines. The comparison runs up to and
    // including '=', so "DISPLAY=:5" removes an inherited "DISPLAY=:0" but not "DISPLAYX=1".
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& var : extra_env) {
            replaced = replaced || std::strncmp(*e, var.c_str(), var.find('=') + 1) == 0;
        }
        if (!replaced) {
            env_strings.emplace_back(*e);
        }
    }
    env_strings.insert(env_strings.end(), extra_env.begin(), extra_env.end());
    std::vector<char*> env;
    for (auto& var : env_strings) {
        env.push_back(var.data());
    }
    env.push_back(nullptr);
    std::vector<char*> args;
    for (auto& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);

    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the program; dup2 onto 1 and 2 makes copies without
    // that flag, so the child holds only those.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    if (with_errors) {
        posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    }
    if (posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), env.data()) != 0) {
        pid_ = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets read return 0 once the child and everything it started
    // close theirs, which is how drain sees the end.
    close(fds[1]);
    out_fd_ = fds[0];
}

Subprocess::~Subprocess() {
    if (pid_ > 0 && status_ == -2) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_fd_ >= 0) {
        close(out_fd_);
    }
}

bool Subprocess::send_signal(int number) {
    // Once the child is reaped (status_ no longer -2), its pid may belong to another process, so
    // no signal is sent.
    return pid_ > 0 && status_ == -2 && kill(pid_, number) == 0;
}

void Subprocess::drain(bool block) {
    char buffer[4096];
    for (;;) {
        pollfd p{out_fd_, POLLIN, 0};
        // In blocking mode each poll waits 100 ms, so drain(true) returns after 100 ms without
        // data or at the end of the stream.
        if (out_fd_ < 0 || poll(&p, 1, block ? 100 : 0) <= 0) {
            return;
        }
        const ssize_t got = read(out_fd_, buffer, sizeof buffer);
        if (got <= 0) {
            close(out_fd_);
            out_fd_ = -1;
            return;
        }
        output_.append(buffer, static_cast<size_t>(got));
    }
}

int Subprocess::wait(int timeout_ms) {
    if (pid_ <= 0) {
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    // Checks every 10 ms. On timeout it returns -1 with status_ still -2, so the destructor later
    // kills the child.
    while (status_ == -2) {
        drain(false);
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    drain(true);
    return status_;
}

const std::string& Subprocess::output() {
    drain(false);
    return output_;
}

SubprocessResult run_subprocess(const std::vector<std::string>& argv,
                                const std::vector<std::string>& extra_env, int timeout_ms,
                                bool with_errors) {
    Subprocess process(argv, extra_env, with_errors);
    const int status = process.wait(timeout_ms);
    return {status, process.output()};
}
