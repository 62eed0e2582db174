/*
 * Reads and writes whole files for the tools with plain POSIX calls, retrying any call that EINTR
 * interrupts. Every failure becomes one "cannot read PATH: reason" or "cannot write PATH: reason"
 * phrase built by cannot.
 */
#include "tools/common/ToolFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

std::string cannot(const char* what, const std::filesystem::path& path, int error) {
    return std::string("cannot ") + what + " " + path.string() + ": " + std::strerror(error);
}

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A write of zero bytes sets no errno, so EIO is set to give the caller a reason.
        if (written <= 0) {
            errno = written == 0 ? EIO : errno;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

std::optional<std::string> read_input_file(const std::filesystem::path& path, size_t max_bytes,
                                           std::string& problem) {
    int fd;
    do {
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        problem = cannot("read", path, errno);
        return std::nullopt;
    }
    struct stat info;
    // Opening a directory read-only succeeds, so this check supplies the "Is a directory" reason.
    // If fstat itself fails, reading goes on.
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        problem = cannot("read", path, EISDIR);
        return std::nullopt;
    }
    std::string bytes;
    size_t size = 0;
    while (size <= max_bytes) {
        if (size == bytes.size()) {
            // The buffer doubles from 4096 bytes but never grows past max_bytes + 1. With
            // max_bytes 10 it holds 11 bytes, so a file of 11 or more bytes fills it, ends the
            // loop and is refused.
            bytes.resize(std::min(max_bytes + 1, std::max<size_t>(size * 2, 4096)));
        }
        const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int error = errno;
            close(fd);
            problem = cannot("read", path, error);
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<size_t>(got);
    }
    close(fd);
    if (size > max_bytes) {
        problem = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes";
        return std::nullopt;
    }
    bytes.resize(size);
    return bytes;
}

bool write_output_file(const std::filesystem::path& path, std::string_view bytes,
                       std::string& problem) {
    std::filesystem::path temporary = path;
    temporary += ".part";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        problem = cannot("write", path, errno);
        return false;
    }
    // errno is taken before close, which may change it.
    int error = write_all(fd, bytes) ? 0 : errno;
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    // The rename happens only when every byte was written and close succeeded. On any error the
    // partial temporary file is removed, and the message names path, not the .part file.
    if (error == 0 && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        problem = cannot("write", path, error);
        return false;
    }
    return true;
}
