#pragma once

#include <cstdint>
#include <memory>

namespace foundation {

// A view of a reference-counted byte array. Copies and slices share one block
// and cost one atomic increment; bytes are copied only when a shared buffer is
// written through data() (copy on write). The count may change on any thread,
// but the bytes of one block must be written from one thread only.
class ByteBuffer {
public:
    // An empty buffer with a block of its own.
    ByteBuffer();
    // size uninitialised bytes (a negative size is taken as 0).
    explicit ByteBuffer(int size);
    // A private copy of size bytes.
    ByteBuffer(int size, const void* bytes);
    // Takes the array (made with new[]) of size bytes as its block, without
    // a copy.
    static ByteBuffer adopt(std::unique_ptr<uint8_t[]> bytes, int size);
    ByteBuffer(const ByteBuffer& other);
    // Takes the other's block before releasing its own, so self-assignment is safe.
    ByteBuffer& operator=(const ByteBuffer& other);
    ~ByteBuffer();

    // A view of length bytes at offset within source, sharing its block. No
    // bounds check: the caller keeps the slice inside the source.
    static ByteBuffer slice(const ByteBuffer& source, int offset, int length);
    // Shorter views order first (the result is the length difference); views of
    // equal length compare bytewise. 0 means equal.
    static int compare(const ByteBuffer& a, const ByteBuffer& b);

    const uint8_t* bytes() const;
    int length() const { return length_; }
    bool empty() const { return length_ == 0; }

    // Writable first viewed byte. A shared view first moves its bytes into a
    // private block, so other holders never see the change.
    uint8_t* data();
    void fill(uint8_t value);
    // Copies min(source length, length - offset) bytes of source to this view
    // at offset and returns that count (0 when offset lies outside the view).
    int copy_from(int offset, const ByteBuffer& source);

private:
    struct SharedBlock;

    static SharedBlock* make_block(int capacity);
    static void retain(SharedBlock* block);
    static void release(SharedBlock* block);

    SharedBlock* block_{nullptr};
    int offset_{0};
    int length_{0};
};

}  // namespace foundation
