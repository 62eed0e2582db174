#pragma once

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"

namespace foundation {

// Reads the bytes of a buffer it shares. Files are loaded whole into a buffer
// and parsed from one of these, so no field costs a file access.
class MemoryReader : public ByteReader {
public:
    explicit MemoryReader(const ByteBuffer& buffer) : buffer_(buffer), bytes_(buffer_.bytes()) {}

    int read(void* destination, int n) override;
    // Moves forward only: a count below 1 moves nothing.
    int skip(int n) override;
    bool is_open() const override { return true; }
    uint32_t size() override { return static_cast<uint32_t>(buffer_.length()); }
    // Any position from 0 to the length, both included; otherwise false and
    // the position stays.
    bool seek(uint32_t position) override;
    uint32_t tell() override { return static_cast<uint32_t>(position_); }

private:
    int remaining() const { return buffer_.length() - position_; }

    ByteBuffer buffer_;
    // The reader never writes its buffer, so its bytes stay where they are for
    // as long as it holds them (a copy of the reader shares the same block).
    const uint8_t* bytes_{nullptr};
    int position_{0};
};

}  // namespace foundation
