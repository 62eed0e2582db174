/*
 * Encodes a kind and a database row id into a 12-byte entry id and decodes it back. The layout is
 * two marker bytes, the kind, a zero byte, then the row in little-endian order.
 */
#include "framework/foundation/mapi/EntryIds.h"

namespace foundation {

namespace {

constexpr uint8_t kMagic0 = 'O';
constexpr uint8_t kMagic1 = 'M';
constexpr size_t kRowBytes = 8;
constexpr size_t kSize = 4 + kRowBytes;

}  // namespace

EntryId make_entry_id(EntryKind kind, int64_t row) {
    uint8_t bytes[kSize] = {kMagic0, kMagic1, static_cast<uint8_t>(kind), 0};
    for (size_t i = 0; i < kRowBytes; ++i) {
        // Byte i holds bits 8i to 8i+7, so row 258 gives bytes 02 01 00 00 00 00 00 00.
        bytes[4 + i] = static_cast<uint8_t>(static_cast<uint64_t>(row) >> (8 * i));
    }
    return EntryId(bytes, kSize);
}

std::optional<int64_t> entry_id_row(const EntryId& id, EntryKind kind) {
    // Any other length, marker or kind gives nothing, so an id of one kind never decodes as
    // another.
    if (id.size() != kSize || id[0] != kMagic0 || id[1] != kMagic1 ||
        id[2] != static_cast<uint8_t>(kind) || id[3] != 0) {
        return std::nullopt;
    }
    uint64_t row = 0;
    for (size_t i = 0; i < kRowBytes; ++i) {
        row |= static_cast<uint64_t>(id[4 + i]) << (8 * i);
    }
    return static_cast<int64_t>(row);
}

}  // namespace foundation
