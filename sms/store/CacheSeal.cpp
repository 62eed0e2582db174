#include "sms/store/CacheSeal.h"

namespace pellow {

namespace {

uint64_t little_endian_word(const uint8_t* bytes) {
    uint64_t word = 0;
    for (unsigned i = 0; i < 8; ++i) {
        word |= static_cast<uint64_t>(bytes[i]) << (8 * i);
    }
    return word;
}

}  // namespace

CacheSeal CacheSeal::of(const void* bytes, size_t count) {
    Maker maker;
    maker.add(bytes, count);
    return maker.seal();
}

void CacheSeal::Maker::add(const void* bytes, size_t count) {
    const auto* next = static_cast<const uint8_t*>(bytes);
    size_ += count;
    // The word a previous piece began is finished first.
    for (; count > 0 && tail_bytes_ > 0; --count) {
        tail_ |= static_cast<uint64_t>(*next++) << (8 * tail_bytes_);
        if (++tail_bytes_ == 8) {
            fold(tail_);
            tail_ = 0;
            tail_bytes_ = 0;
        }
    }
    for (; count >= 8; count -= 8, next += 8) {
        fold(little_endian_word(next));
    }
    for (; count > 0; --count) {
        tail_ |= static_cast<uint64_t>(*next++) << (8 * tail_bytes_++);
    }
}

CacheSeal CacheSeal::Maker::seal() const {
    uint64_t state = state_;
    if (tail_bytes_ > 0) {
        state = (state ^ tail_) * kPrime;
    }
    state = (state ^ size_) * kPrime;
    // The high half has seen every bit of every word, the low half only the
    // words' low bits: both go into the sum.
    return CacheSeal{size_, static_cast<uint32_t>(state ^ (state >> 32))};
}

}  // namespace pellow
