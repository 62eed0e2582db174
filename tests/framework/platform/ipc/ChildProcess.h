#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

// Runs body in a forked child and returns its exit code (-1 when the child
// did not exit normally). The child ends with _exit, so nothing of the test
// process (its temporary device, registrations, servers) is torn down twice.
inline int run_in_child(const std::function<int()>& body) {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(body());
    }
    if (pid < 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A pid that belonged to a process which has ended and been reaped.
inline pid_t ended_pid() {
    const pid_t pid = fork();
    if (pid == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return pid;
}
