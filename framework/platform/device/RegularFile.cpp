#include "framework/platform/device/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

void report_refused(const std::filesystem::path& path, const char* why) {
    std::fprintf(stderr, "ostrel: %s: %s, not used\n", path.c_str(), why);
}

bool is_regular(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

int open_regular_file(const std::filesystem::path& path, int flags, mode_t mode) {
    // Looking first keeps a device node from being opened at all; the check
    // after opening is the one that counts.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        report_refused(path, "not a regular file");
        return -1;
    }
    int fd;
    do {
        fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing without a reader fails with ENXIO.
        if (errno == ENXIO) {
            report_refused(path, "not a regular file");
        }
        return -1;
    }
    if (!is_regular(fd)) {
        close(fd);
        report_refused(path, "not a regular file");
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                             int flags) {
    const int fd = open_regular_file(path, O_RDONLY | flags);
    if (fd < 0) {
        return std::nullopt;
    }
    // One byte more than allowed tells a file that is too large.
    std::string text;
    size_t size = 0;
    bool failed = false;
    while (size <= max_bytes) {
        if (size == text.size()) {
            text.resize(std::min(max_bytes + 1, std::max<size_t>(size * 2, 4096)));
        }
        const ssize_t got = read(fd, text.data() + size, text.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            failed = got < 0;
            break;
        }
        size += static_cast<size_t>(got);
    }
    close(fd);
    if (failed) {
        return std::nullopt;
    }
    if (size > max_bytes) {
        report_refused(path, "larger than expected");
        return std::nullopt;
    }
    text.resize(size);
    return text;
}

}  // namespace platform
