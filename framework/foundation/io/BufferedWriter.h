#pragma once

#include <cstdint>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"

namespace foundation {

// Collects small writes and hands them to its target in blocks of its whole
// capacity, so a file receives a few large writes instead of one per field.
//
// A block the target does not take completely makes the writer fail: that
// write (or flush) reports it, and every later write returns 0, so a caller
// that checks only its last call still learns of the loss.
class BufferedWriter : public ByteWriter {
public:
    // The target is not owned and must outlive this writer. A capacity below 1
    // is taken as 1.
    BufferedWriter(ByteWriter& target, int capacity);
    // Flushes what is left; a failure here can only be seen by calling flush()
    // first.
    ~BufferedWriter() override;

    BufferedWriter(const BufferedWriter&) = delete;
    BufferedWriter& operator=(const BufferedWriter&) = delete;

    // Returns n, or 0 when n < 1, when the writer has failed, or when a block
    // handed to the target during this call was not taken completely.
    int write(const void* source, int n) override;
    bool is_open() const override { return target_.is_open(); }

    // Hands the buffered bytes to the target. False when the target took fewer
    // of them or when the writer had already failed.
    bool flush();
    bool failed() const { return failed_; }
    // Bytes waiting for the next block or flush.
    int buffered() const { return fill_; }

private:
    bool hand_over(const uint8_t* bytes, int count);

    ByteWriter& target_;
    ByteBuffer buffer_;
    uint8_t* bytes_{nullptr};
    int capacity_{0};
    int fill_{0};
    bool failed_{false};
};

}  // namespace foundation
