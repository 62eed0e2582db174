#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {

// The one way data files are opened: anything but a regular file (a FIFO, a
// device, a socket, a folder) is refused, and opening never waits on one. A
// FIFO without a writer would otherwise block its reader forever, and a
// device node may do anything when opened. The open itself does not block
// (O_NONBLOCK, cleared again once the file is known to be regular), so a
// regular file swapped for a FIFO after any check is refused too. A refused
// file is written to standard error as one line naming it.

// open(2) with flags (O_CLOEXEC is added) and the mode of a new file;
// -1 when the file does not open or is not a regular file.
int open_regular_file(const std::filesystem::path& path, int flags, mode_t mode = 0600);

// The whole content of a regular file; nullopt when it does not open, is not
// a regular file, cannot be read or holds more than max_bytes.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                             int flags = 0);

// What reading a whole file found.
enum class WholeFileRead {
    read,
    // Nothing of that name.
    missing,
    // A FIFO, a device, a socket, a folder.
    not_regular,
    // There, but it did not open or read (no permission, an I/O error).
    unreadable,
    // More than the caller's max_bytes; told before reading when the file's
    // size says so, so a huge file costs nothing.
    too_large,
};

// The same read, telling why a file was not read and reporting nothing
// itself; `bytes` holds the content only after `read`.
WholeFileRead read_whole_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                      std::string& bytes, int flags = 0);
// The same read into bytes that are not zeroed first, for a large file read
// at every start: `bytes` holds `size` bytes only after `read`.
WholeFileRead read_whole_regular_file(const std::filesystem::path& path, size_t max_bytes,
                                      std::unique_ptr<uint8_t[]>& bytes, size_t& size,
                                      int flags = 0);

}  // namespace platform
