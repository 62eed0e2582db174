/*
 * Wraps one POSIX descriptor, opened on the host path that the device maps the program's path to,
 * with mode choosing the open flags. Every operation checks the descriptor first and returns 0 or
 * false while it is -1, so a failed open leaves an object that simply reports nothing. Reads and
 * writes go through read_fd and write_fd; skip, seek and tell are lseek calls, with positions
 * carried as 32-bit values.
 */
#include "framework/foundation/io/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/io/PosixIo.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/RegularFile.h"

namespace foundation {

File::File(WStringView path, int mode) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    // A path with no host location leaves the handle at -1.
    if (!host) {
        return;
    }
    int flags = 0;
    switch (mode) {
        case 0:
            flags |= O_RDONLY;
            break;
        case 1:
            flags |= O_WRONLY | O_CREAT | O_TRUNC;
            break;
        case 2:
            // Every write lands at the end, also after another process's.
            flags |= O_WRONLY | O_CREAT | O_APPEND;
            break;
        default:
            flags |= O_RDWR | O_CREAT;
            break;
    }
    // Only regular files: truncating a folder or a device node is never what
    // a caller meant, and a FIFO would block the open or the reads.
    const int fd = platform::open_regular_file(*host, flags);
    if (fd < 0) {
        return;
    }
    // After open the offset is 0 even with O_APPEND; moving it to the end makes tell() report the
    // size at once.
    if (mode == 2 && lseek(fd, 0, SEEK_END) < 0) {
        ::close(fd);
        return;
    }
    handle_ = fd;
}

File::~File() {
    close();
}

void File::close() {
    if (handle_ != -1) {
        ::close(handle_);
        handle_ = -1;
    }
}

int File::read(void* destination, int n) {
    return is_open() && n > 0 ? read_fd(handle_, destination, n) : 0;
}

int File::write(const void* source, int n) {
    return is_open() && n > 0 ? write_fd(handle_, source, n) : 0;
}

int File::skip(int n) {
    // A negative n moves backwards and returns a negative distance; lseek allows moving past the
    // end, so the result can exceed what is left to read.
    if (!is_open() || n == 0) {
        return 0;
    }
    const off_t before = lseek(handle_, 0, SEEK_CUR);
    const off_t after = before < 0 ? -1 : lseek(handle_, n, SEEK_CUR);
    return after < 0 ? 0 : static_cast<int>(after - before);
}

uint32_t File::size() {
    struct stat info;
    if (!is_open() || fstat(handle_, &info) != 0) {
        return 0;
    }
    // Sizes above 4 GiB are reported as the largest 32-bit value.
    return static_cast<uint32_t>(
        std::min<off_t>(info.st_size, std::numeric_limits<uint32_t>::max()));
}

bool File::seek(uint32_t position) {
    return is_open() && lseek(handle_, static_cast<off_t>(position), SEEK_SET) >= 0;
}

uint32_t File::tell() {
    if (!is_open()) {
        return 0;
    }
    const off_t position = lseek(handle_, 0, SEEK_CUR);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

bool File::flush() {
    return is_open() && fsync(handle_) == 0;
}

}  // namespace foundation
