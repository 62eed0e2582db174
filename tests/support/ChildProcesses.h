#pragma once

#include <sys/types.h>

// Whether a process has a child process, running or ended but not yet
// reaped (a zombie): read from the process table (/proc), so that a test can
// wait for the end of what a program it runs started.
bool has_child_processes(pid_t parent);
