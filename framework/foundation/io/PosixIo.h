#pragma once

namespace foundation {

// Moves up to n bytes through a file descriptor with as many calls as it
// takes, retrying interrupted ones; returns the count moved, short at the end
// of the file or on an error.
int read_fd(int fd, void* destination, int n);
int write_fd(int fd, const void* source, int n);

}  // namespace foundation
