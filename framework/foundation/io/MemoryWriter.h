#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/io/ByteStreams.h"

namespace foundation {

// A writer into memory that takes every byte: encodings are built in memory
// this way before they go anywhere else.
class MemoryWriter : public ByteWriter {
public:
    int write(const void* source, int n) override {
        if (n <= 0) {
            return 0;
        }
        const auto* from = static_cast<const uint8_t*>(source);
        bytes.insert(bytes.end(), from, from + n);
        return n;
    }
    bool is_open() const override { return true; }

    std::vector<uint8_t> bytes;
};

}  // namespace foundation
