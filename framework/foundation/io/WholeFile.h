#pragma once

#include <cstddef>
#include <string>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Reading a whole file of the device that came from outside the program, up
// to the size its format allows. Each reader names that limit, derived from
// its format, so that a huge file (or a FIFO, a device, a folder) never
// holds up a program or fills its memory.
struct WholeFile {
    enum class Status {
        // `bytes` holds the whole file.
        read,
        // Nothing of that name: the reader may make one.
        missing,
        // There, but not read: not a regular file, not readable, larger than
        // the limit, or behind a link that leads out of the device or
        // nowhere. The reader must leave it as it is.
        refused,
    };

    Status status{Status::missing};
    std::string bytes;

    bool read() const { return status == Status::read; }
    bool refused() const { return status == Status::refused; }
};

// The whole file at the device path (macros expanded), at most max_bytes.
// A refused file is logged in one line that names it and says why.
WholeFile read_whole_file(WStringView path, size_t max_bytes);
// The same read straight into `bytes` (set only when the file was read), for
// a large file read at every start: no bytes are zeroed or copied on the way.
// max_bytes is at most INT_MAX, the most a buffer holds.
WholeFile::Status read_whole_file(WStringView path, size_t max_bytes, ByteBuffer& bytes);

}  // namespace foundation
