#pragma once

#include <cstddef>
#include <cstdint>

#include "sms/PellowNamespace.h"

namespace pellow {

// What the bytes of a cache file come to: their number and a checksum of
// them. The marks kept beside the cache name the seal of the cache they
// describe, so that marks are never trusted for another cache (one cut
// short, or put back from elsewhere).
//
// The checksum runs over the bytes as 8-byte little-endian words (the last
// one padded with zeros), each folded in by an exclusive or and a multiply
// by an odd number, so that any one changed word changes the 64-bit state;
// the count of bytes is folded in last, and the state is folded to 32 bits.
// It costs one multiply a word, since a start seals the whole cache it has
// just read.
struct CacheSeal {
    uint64_t size = 0;
    uint32_t sum = 0;

    bool operator==(const CacheSeal&) const = default;

    // The seal of bytes taken at once.
    static CacheSeal of(const void* bytes, size_t count);

    // Seals bytes taken in pieces of any size, as a file is written: the
    // seal does not depend on how the bytes were cut up.
    class Maker {
    public:
        void add(const void* bytes, size_t count);
        CacheSeal seal() const;

    private:
        void fold(uint64_t word) { state_ = (state_ ^ word) * kPrime; }

        static constexpr uint64_t kPrime = 0x100000001b3;
        uint64_t state_ = 0xcbf29ce484222325;
        uint64_t size_ = 0;
        // The bytes of a word not yet whole, first byte lowest.
        uint64_t tail_ = 0;
        unsigned tail_bytes_ = 0;
    };
};

}  // namespace pellow
