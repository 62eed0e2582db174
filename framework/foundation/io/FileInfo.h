#pragma once

#include <cstdint>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// File attribute bits as the phone reports them.
enum : uint32_t {
    kFileAttributeReadOnly = 0x01,
    kFileAttributeDirectory = 0x10,
    kFileAttributeArchive = 0x20,
    kFileAttributeMissing = 0xFFFFFFFF,
};

// A snapshot of one entry of the device's file system.
class FileInfo {
public:
    explicit FileInfo(WStringView path);

    bool exists() const { return attributes != kFileAttributeMissing; }

    // Sets or clears the read-only attribute; true when it is as asked.
    bool set_read_only(bool read_only);
    // Removes the folder (empty) or the file.
    bool remove();
    // Copies the file to the destination, replacing a file there; the
    // destination is written whole or not at all.
    bool copy_to(WStringView destination);

    WString path;  // as passed in, not expanded
    uint32_t attributes{kFileAttributeMissing};
    uint32_t last_error{0};
    uint64_t size{0};
    DateTime created{0};
    DateTime written{0};
};

}  // namespace foundation
