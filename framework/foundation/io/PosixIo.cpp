/*
 * Implements read_fd and write_fd with one loop that calls ::read or ::write again and again,
 * moving past each partial transfer, until n bytes have moved or a call stops it.
 */
#include "framework/foundation/io/PosixIo.h"

#include <unistd.h>

#include <cerrno>

namespace foundation {

namespace {

template <typename Call, typename Byte>
int transfer(Call call, int fd, Byte* bytes, int n) {
    int done = 0;
    while (done < n) {
        const ssize_t moved = call(fd, bytes + done, static_cast<size_t>(n - done));
        // A call cut short by a signal is simply made again. Any other negative result, or a 0
        // (end of file, or a write that took nothing), ends the loop with the count so far.
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            break;
        }
        done += static_cast<int>(moved);
    }
    return done;
}

}  // namespace

int read_fd(int fd, void* destination, int n) {
    return transfer(::read, fd, static_cast<char*>(destination), n);
}

int write_fd(int fd, const void* source, int n) {
    return transfer(::write, fd, static_cast<const char*>(source), n);
}

}  // namespace foundation
