/*
 * Checks CacheSeal, a byte count plus a value computed over bytes. CacheSeal::of seals a whole
 * buffer in one call, while CacheSeal::Maker takes the same bytes over several add calls; seal()
 * must match for any split, empty pieces included. The second case flips the lowest and highest
 * bit of every byte, and shortens or lengthens buffers, expecting every change to alter the seal.
 */
#include "sms/store/CacheSeal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pellow {

namespace {

// Deterministic, varied bytes: byte i is the low 8 bits of i*37+11, so 0 gives 11, 1 gives 48 and
// 7 gives 14 (270 wraps past 256).
std::string some_bytes(size_t count) {
    std::string bytes;
    for (size_t i = 0; i < count; ++i) {
        bytes.push_back(static_cast<char>(i * 37 + 11));
    }
    return bytes;
}

TEST(CacheSeal, TheSameWhateverPiecesTheBytesCameIn) {
    const std::string bytes = some_bytes(61);
    const CacheSeal whole = CacheSeal::of(bytes.data(), bytes.size());
    EXPECT_EQ(whole.size, 61u);
    // Every split sums to 61; the pieces cross 8-byte boundaries unevenly (7+1, 8+8, runs of 3)
    // and include zero-length adds at both ends.
    for (const std::vector<size_t>& pieces : std::vector<std::vector<size_t>>{
             {61}, {1, 60}, {7, 1, 53}, {8, 8, 45}, {3, 3, 3, 3, 49}, {60, 1}, {0, 61, 0}}) {
        CacheSeal::Maker maker;
        size_t at = 0;
        for (const size_t piece : pieces) {
            maker.add(bytes.data() + at, piece);
            at += piece;
        }
        EXPECT_TRUE(maker.seal() == whole) << pieces.size() << " pieces from " << pieces[0];
    }
}

TEST(CacheSeal, AnyChangedByteOrLengthChangesTheSeal) {
    const std::string bytes = some_bytes(40);
    const CacheSeal seal = CacheSeal::of(bytes.data(), bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        for (const int bit : {0, 7}) {
            std::string changed = bytes;
            changed[i] = static_cast<char>(changed[i] ^ (1 << bit));
            EXPECT_FALSE(CacheSeal::of(changed.data(), changed.size()) == seal)
                << "byte " << i << " bit " << bit;
        }
    }
    // Zeros padding the last word are no bytes of the file.
    const std::string zeros(16, '\0');
    // All bytes are zero here, so only the counted length can tell 13 from 16 and 0 from 8.
    EXPECT_FALSE(CacheSeal::of(zeros.data(), 13) == CacheSeal::of(zeros.data(), 16));
    EXPECT_FALSE(CacheSeal::of(zeros.data(), 0) == CacheSeal::of(zeros.data(), 8));
    EXPECT_FALSE(CacheSeal::of(bytes.data(), 39) == seal);
}

}  // namespace

}  // namespace pellow
