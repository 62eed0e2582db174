#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A program the test starts with an argument array (never a shell), with
// extra environment variables, its standard output collected.
class Subprocess {
public:
    // with_errors: standard error goes to the collected output too.
    Subprocess(std::vector<std::string> argv, const std::vector<std::string>& extra_env = {},
               bool with_errors = false);
    // Kills the program when it still runs.
    ~Subprocess();
    Subprocess(const Subprocess&) = delete;
    Subprocess& operator=(const Subprocess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    // Sends the program a signal; false when it has ended (or never started).
    bool send_signal(int number);
    // The exit code; -1 when it did not end within the time (it keeps
    // running) or ended by a signal.
    int wait(int timeout_ms);
    // Standard output so far (complete after wait).
    const std::string& output();

private:
    void drain(bool block);

    pid_t pid_{-1};
    int out_fd_{-1};
    int status_{-2};
    std::string output_;
};

struct SubprocessResult {
    int status;
    std::string out;
};

// Runs a program to its end (at most timeout_ms).
SubprocessResult run_subprocess(const std::vector<std::string>& argv,
                                const std::vector<std::string>& extra_env = {},
                                int timeout_ms = 20000, bool with_errors = false);
