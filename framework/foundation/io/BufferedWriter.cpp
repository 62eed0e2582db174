#include "framework/foundation/io/BufferedWriter.h"

#include <algorithm>
#include <cstring>

namespace foundation {

BufferedWriter::BufferedWriter(ByteWriter& target, int capacity)
    : target_(target),
      buffer_(std::max(capacity, 1)),
      bytes_(buffer_.data()),
      capacity_(buffer_.length()) {}

BufferedWriter::~BufferedWriter() {
    flush();
}

int BufferedWriter::write(const void* source, int n) {
    if (n < 1 || failed_) {
        return 0;
    }
    // Most writes are small fields that fit in the buffer.
    if (n < capacity_ - fill_) {
        std::memcpy(bytes_ + fill_, source, static_cast<size_t>(n));
        fill_ += n;
        return n;
    }
    const auto* from = static_cast<const uint8_t*>(source);
    int remaining = n;
    while (remaining > 0) {
        // Whole blocks go straight from the caller's bytes: the target sees the
        // same block sizes, one copy fewer.
        if (fill_ == 0 && remaining >= capacity_) {
            if (!hand_over(from, capacity_)) {
                return 0;
            }
            from += capacity_;
            remaining -= capacity_;
            continue;
        }
        const int count = std::min(capacity_ - fill_, remaining);
        std::memcpy(bytes_ + fill_, from, static_cast<size_t>(count));
        fill_ += count;
        from += count;
        remaining -= count;
        if (fill_ == capacity_) {
            fill_ = 0;
            if (!hand_over(bytes_, capacity_)) {
                return 0;
            }
        }
    }
    return n;
}

bool BufferedWriter::flush() {
    if (failed_) {
        return false;
    }
    if (fill_ == 0) {
        return true;
    }
    const int count = fill_;
    fill_ = 0;
    return hand_over(bytes_, count);
}

bool BufferedWriter::hand_over(const uint8_t* bytes, int count) {
    if (target_.write(bytes, count) != count) {
        // The bytes are gone and a later block would leave a gap in the
        // target, so nothing more is written.
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace foundation
