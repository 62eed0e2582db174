/*
 * Implements reference-counted byte views. Each buffer points at a shared block holding a count,
 * the array and its capacity, and keeps its own offset and length within that block. Copies and
 * slices retain the block; destruction and assignment release it, and the last release frees both
 * the array and the block. Reads go straight through bytes(). Writes go through data(), which
 * first moves the viewed bytes into a fresh block whenever the count shows another holder, so fill
 * and copy_from never change what other views see.
 */
#include "framework/foundation/io/ByteBuffer.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace foundation {

struct ByteBuffer::SharedBlock {
    std::atomic<int32_t> count{1};
    uint8_t* data{nullptr};
    int capacity{0};
};

ByteBuffer::SharedBlock* ByteBuffer::make_block(int capacity) {
    auto* block = new SharedBlock;
    // A negative capacity becomes 0; new uint8_t[0] still yields an array that the delete[] in
    // release frees.
    block->capacity = std::max(capacity, 0);
    block->data = new uint8_t[static_cast<size_t>(block->capacity)];
    return block;
}

void ByteBuffer::retain(SharedBlock* block) {
    // Taking a new reference needs no ordering: the caller already holds one.
    block->count.fetch_add(1, std::memory_order_relaxed);
}

void ByteBuffer::release(SharedBlock* block) {
    // acq_rel so that the thread freeing the block sees every write made
    // through the other references before they were dropped.
    if (block->count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete[] block->data;
        delete block;
    }
}

ByteBuffer::ByteBuffer() : block_(make_block(0)) {}

// The length comes from the clamped capacity, so ByteBuffer(-5) has length 0.
ByteBuffer::ByteBuffer(int size) : block_(make_block(size)), length_(block_->capacity) {}

ByteBuffer::ByteBuffer(int size, const void* bytes) : ByteBuffer(size) {
    if (length_ > 0) {
        std::memcpy(block_->data, bytes, static_cast<size_t>(length_));
    }
}

ByteBuffer ByteBuffer::adopt(std::unique_ptr<uint8_t[]> bytes, int size) {
    ByteBuffer buffer;
    // With null bytes or a size of 0 or less, the result keeps its empty default block, and the
    // unique_ptr frees any array it still holds on return.
    if (size > 0 && bytes) {
        auto* block = new SharedBlock;
        block->capacity = size;
        block->data = bytes.release();
        // The empty block made by the default constructor is dropped before the adopted array
        // takes its place.
        release(buffer.block_);
        buffer.block_ = block;
        buffer.length_ = size;
    }
    return buffer;
}

ByteBuffer::ByteBuffer(const ByteBuffer& other)
    : block_(other.block_), offset_(other.offset_), length_(other.length_) {
    retain(block_);
}

ByteBuffer& ByteBuffer::operator=(const ByteBuffer& other) {
    retain(other.block_);
    release(block_);
    block_ = other.block_;
    offset_ = other.offset_;
    length_ = other.length_;
    return *this;
}

ByteBuffer::~ByteBuffer() {
    release(block_);
}

ByteBuffer ByteBuffer::slice(const ByteBuffer& source, int offset, int length) {
    ByteBuffer view(source);
    view.offset_ = source.offset_ + offset;
    view.length_ = length;
    return view;
}

int ByteBuffer::compare(const ByteBuffer& a, const ByteBuffer& b) {
    if (a.length_ != b.length_) {
        // Contents do not matter here: lengths 3 and 5 give -2.
        return a.length_ - b.length_;
    }
    if (a.length_ == 0) {
        return 0;
    }
    return std::memcmp(a.bytes(), b.bytes(), static_cast<size_t>(a.length_));
}

const uint8_t* ByteBuffer::bytes() const {
    return block_->data + offset_;
}

uint8_t* ByteBuffer::data() {
    // A count of 1 means this view is the only holder, so writing in place reaches no one else.
    // Example: b = slice(a, 1, 2) makes the count 2, so b.data() copies its 2 bytes into a new
    // 2-byte block at offset 0 and drops a's block back to 1.
    if (block_->count.load(std::memory_order_acquire) != 1) {
        SharedBlock* own = make_block(length_);
        if (length_ > 0) {
            std::memcpy(own->data, bytes(), static_cast<size_t>(length_));
        }
        release(block_);
        block_ = own;
        offset_ = 0;
    }
    return block_->data + offset_;
}

void ByteBuffer::fill(uint8_t value) {
    if (length_ > 0) {
        std::memset(data(), value, static_cast<size_t>(length_));
    }
}

int ByteBuffer::copy_from(int offset, const ByteBuffer& source) {
    if (offset < 0 || offset > length_) {
        return 0;
    }
    // Example: a view of length 10, offset 8 and a 5-byte source copy n = 2 bytes.
    const int n = std::min(source.length_, length_ - offset);
    if (n <= 0) {
        return 0;
    }
    // When source shares this block, data() moves this view to a private copy
    // and the source keeps the old block alive; when source is this very view,
    // the ranges may overlap.
    uint8_t* target = data() + offset;
    std::memmove(target, source.bytes(), static_cast<size_t>(n));
    return n;
}

}  // namespace foundation
