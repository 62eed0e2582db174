#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryReader.h"

// Reads bytes it was given, hands over at most `step` bytes a read and
// claims `claimed` as its size: a slow stream, or one whose size does not
// tell how much it holds (a file cut short while it is read).
class UnevenReader : public foundation::ByteReader {
public:
    static constexpr int kAnyStep = std::numeric_limits<int>::max();

    UnevenReader(std::string_view bytes, int step, uint32_t claimed)
        : inner_(foundation::ByteBuffer(static_cast<int>(bytes.size()), bytes.data())),
          step_(step),
          claimed_(claimed) {}

    int read(void* destination, int n) override {
        return inner_.read(destination, std::min(n, step_));
    }
    int skip(int n) override { return inner_.skip(n); }
    bool is_open() const override { return true; }
    uint32_t size() override { return claimed_; }
    bool seek(uint32_t position) override { return inner_.seek(position); }
    uint32_t tell() override { return inner_.tell(); }

private:
    foundation::MemoryReader inner_;
    int step_;
    uint32_t claimed_;
};
