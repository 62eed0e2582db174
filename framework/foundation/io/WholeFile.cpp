/*
 * Maps a device path to a host path, lets the platform read the whole regular file up to a byte
 * limit, and turns the platform's outcome into a WholeFile status. Every refusal, including a path
 * with no host counterpart, goes through refuse, which logs one line naming the path and the
 * reason. One overload fills the struct's string. The other hands the platform's heap block to a
 * ByteBuffer only when the read succeeded.
 */
#include "framework/foundation/io/WholeFile.h"

#include <memory>
#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/RegularFile.h"

namespace foundation {

namespace {

// Logs the refusal and returns refused, so each caller can report and return in one step.
WholeFile::Status refuse(WStringView path, const std::string& why) {
    log_stream() << "file refused: " << path << ": " << why.c_str() << "\n";
    return WholeFile::Status::refused;
}

// What the platform's read found, told as WholeFile tells it; a refusal is
// logged.
WholeFile::Status status_of(WStringView path, platform::WholeFileRead read, size_t max_bytes) {
    switch (read) {
        case platform::WholeFileRead::read:
            return WholeFile::Status::read;
        case platform::WholeFileRead::missing:
            return WholeFile::Status::missing;
        case platform::WholeFileRead::not_regular:
            return refuse(path, "not a regular file");
        case platform::WholeFileRead::unreadable:
            return refuse(path, "it cannot be read");
        case platform::WholeFileRead::too_large:
            // The limit is named in the message, for example "larger than 65536 bytes".
            return refuse(path, "larger than " + std::to_string(max_bytes) + " bytes");
    }
    // A value not listed above is treated as a missing file.
    return WholeFile::Status::missing;
}

}  // namespace

WholeFile read_whole_file(WStringView path, size_t max_bytes) {
    WholeFile file;
    // Macros are expanded before the device maps the path. When the device gives no host path, the
    // file is refused without touching the host.
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host) {
        file.status = refuse(path, "no way to it inside the device");
        return file;
    }
    file.status =
        status_of(path, platform::read_whole_regular_file(*host, max_bytes, file.bytes), max_bytes);
    return file;
}

WholeFile::Status read_whole_file(WStringView path, size_t max_bytes, ByteBuffer& bytes) {
    const auto host = platform::Device::current().host_path(expand_path(path));
    if (!host) {
        return refuse(path, "no way to it inside the device");
    }
    // The platform allocates the block and reports its size. Ownership passes to the buffer by
    // move, so nothing is zeroed or copied.
    std::unique_ptr<uint8_t[]> read;
    size_t size = 0;
    const WholeFile::Status status =
        status_of(path, platform::read_whole_regular_file(*host, max_bytes, read, size), max_bytes);
    if (status == WholeFile::Status::read) {
        // The int cast relies on max_bytes being at most INT_MAX, as the header requires.
        bytes = ByteBuffer::adopt(std::move(read), static_cast<int>(size));
    }
    return status;
}

}  // namespace foundation
