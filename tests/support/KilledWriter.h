#pragma once

// A writer of the message database killed between its two steps: its message
// is committed, the unread count it would have published next is not.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "framework/platform/message_db/MessageDatabase.h"

// Adds the message from a forked process of its own (with its own
// connection) that is killed by SIGKILL right after the commit. True when it
// died so.
inline bool add_message_and_die_before_counting(const platform::MessageRow& row) {
    const pid_t pid = fork();
    if (pid == 0) {
        auto own = platform::MessageDatabase::open(platform::MessageDatabase::current_file());
        platform::MessageDatabase::set_after_commit([] { kill(getpid(), SIGKILL); });
        if (own) {
            own->add_message(row);
        }
        _exit(1);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
           WTERMSIG(status) == SIGKILL;
}
