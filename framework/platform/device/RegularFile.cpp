#include "framework/platform/device/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {
namespace {

void report_refused(const std::filesystem::path& path, const char* why) {
    std::fprintf(stderr, "ostrel: %s: %s, not used\n", path.c_str(), why);
}

bool is_regular(int fd) {
    struct stat info;
    return fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
}

// open(2) of a regular file only, reporting nothing; -1 with the reason in
// `why` otherwise.
int open_checked(const std::filesystem::path& path, int flags, mode_t mode, WholeFileRead& why) {
    // Looking first keeps a device node from being opened at all; the check
    // after opening is the one that counts.
    struct stat info;
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        why = WholeFileRead::not_regular;
        return -1;
    }
    int fd;
    do {
        fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // A FIFO opened for writing without a reader fails with ENXIO, a
        // link where none may be with ELOOP.
        why = errno == ENXIO || errno == ELOOP      ? WholeFileRead::not_regular
              : errno == ENOENT || errno == ENOTDIR ? WholeFileRead::missing
                                                    : WholeFileRead::unreadable;
        return -1;
    }
    if (!is_regular(fd)) {
        close(fd);
        why = WholeFileRead::not_regular;
        return -1;
    }
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        close(fd);
        why = WholeFileRead::unreadable;
        return -1;
    }
    return fd;
}

}  // namespace

int open_regular_file(const std::filesystem::path& path, int flags, mode_t mode) {
    WholeFileRead why = WholeFileRead::read;
    const int fd = open_checked(path, flags, mode, why);
    if (fd < 0 && why == WholeFileRead::not_regular) {
        report_refused(path, "not a regular file");
    }
    return fd;
}

namespace {

// Bytes of a file read whole, without the zeroing a string's resize does:
// every byte is read over at once.
class UninitialisedBytes {
public:
    size_t size() const { return size_; }
    uint8_t* data() { return bytes_.get(); }
    // Keeps the first min(size, n) bytes.
    void resize(size_t n) {
        if (n > size_) {
            std::unique_ptr<uint8_t[]> larger(new uint8_t[n]);
            std::copy_n(bytes_.get(), size_, larger.get());
            bytes_ = std::move(larger);
        }
        size_ = n;
    }
    std::unique_ptr<uint8_t[]> take() { return std::move(bytes_); }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_{0};
};

// The read of a whole file into `bytes`, a string or UninitialisedBytes;
// `bytes` is left at the file's length after `read`.
template <typename Bytes>
WholeFileRead read_whole(const std::filesystem::path& path, size_t max_bytes, Bytes& bytes,
                         int flags) {
    WholeFileRead why = WholeFileRead::read;
    const int fd = open_checked(path, O_RDONLY | flags, 0600, why);
    if (fd < 0) {
        return why;
    }
    struct stat info;
    const bool sized = fstat(fd, &info) == 0;
    if (sized && static_cast<uint64_t>(info.st_size) > max_bytes) {
        close(fd);
        return WholeFileRead::too_large;
    }
    // One byte more than allowed tells a file that grew past the limit. A
    // file read whole at once is read into a buffer of its size (and one
    // byte for its end), not one that doubles from a page up.
    if (sized && info.st_size > 0) {
        bytes.resize(static_cast<size_t>(info.st_size) + 1);
    }
    size_t size = 0;
    bool failed = false;
    while (size <= max_bytes) {
        if (size == bytes.size()) {
            bytes.resize(std::min(max_bytes + 1, std::max<size_t>(size * 2, 4096)));
        }
        const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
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
        return WholeFileRead::unreadable;
    }
    if (size > max_bytes) {
        return WholeFileRead::too_large;
    }
    bytes.resize(size);
    return WholeFileRead::read;
}

}  // namespace

WholeFileRead read_whole_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                      std::string& bytes, int flags) {
    std::string text;
    const WholeFileRead result = read_whole(path, max_bytes, text, flags);
    if (result == WholeFileRead::read) {
        bytes = std::move(text);
    }
    return result;
}

WholeFileRead read_whole_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                      std::unique_ptr<uint8_t[]>& bytes, size_t& size, int flags) {
    UninitialisedBytes read_bytes;
    const WholeFileRead result = read_whole(path, max_bytes, read_bytes, flags);
    if (result == WholeFileRead::read) {
        size = read_bytes.size();
        bytes = read_bytes.take();
    }
    return result;
}

std::optional<std::string> read_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                             int flags) {
    std::string bytes;
    switch (read_whole_regular_file(path, max_bytes, bytes, flags)) {
        case WholeFileRead::read:
            return bytes;
        case WholeFileRead::not_regular:
            report_refused(path, "not a regular file");
            break;
        case WholeFileRead::too_large:
            report_refused(path, "larger than expected");
            break;
        case WholeFileRead::missing:
        case WholeFileRead::unreadable:
            break;
    }
    return std::nullopt;
}

}  // namespace platform
