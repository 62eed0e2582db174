#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// A run of a command-line tool with its standard output and standard error
// apart, which is what a tool's manners are about.
struct ToolRun {
    // The exit code; -1 when the tool was killed at the end of its time.
    int status = -1;
    std::string out;
    std::string err;

    std::string error_line(size_t index) const {
        size_t begin = 0;
        for (size_t i = 0; i < index && begin != std::string::npos; ++i) {
            begin = err.find('\n', begin);
            begin = begin == std::string::npos ? begin : begin + 1;
        }
        if (begin == std::string::npos || begin >= err.size()) {
            return {};
        }
        return err.substr(begin, err.find('\n', begin) - begin);
    }
};

namespace tool_run {

inline std::string read_and_remove(const std::string& path) {
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    unlink(path.c_str());
    return bytes;
}

inline std::string temporary_file() {
    std::string name = "/tmp/ostrel-tool-run-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd >= 0) {
        close(fd);
    }
    return name;
}

}  // namespace tool_run

// Runs argv (never through a shell) with env as its whole environment
// ("NAME=value" entries), or this process's when env is not given. A tool
// still running after timeout_ms is killed.
inline ToolRun run_tool_apart(std::vector<std::string> argv,
                              const std::optional<std::vector<std::string>>& env = std::nullopt,
                              int timeout_ms = 20000) {
    const std::string out = tool_run::temporary_file();
    const std::string err = tool_run::temporary_file();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_TRUNC, 0600);
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::vector<std::string> env_copy = env.value_or(std::vector<std::string>{});
    std::vector<char*> env_ptrs;
    for (std::string& entry : env_copy) {
        env_ptrs.push_back(entry.data());
    }
    env_ptrs.push_back(nullptr);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env ? env_ptrs.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    ToolRun run;
    if (spawned == 0) {
        int status = 0;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
        pid_t done = 0;
        while ((done = waitpid(pid, &status, WNOHANG)) == 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        } else if (WIFEXITED(status)) {
            run.status = WEXITSTATUS(status);
        }
    }
    run.out = tool_run::read_and_remove(out);
    run.err = tool_run::read_and_remove(err);
    return run;
}
