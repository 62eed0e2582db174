#include "framework/foundation/io/RecordEncoding.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstdint>

namespace foundation {

namespace {

// Units beyond what the reader says it still holds are read in pieces of this
// many.
constexpr size_t kUnitsPerPiece = 2048;
// The most units one read or write can take, its byte count being an int.
constexpr size_t kMostUnitsPerRead = INT_MAX / 2;

// Code units are little-endian in every file; on a big-endian host they are
// swapped after a raw read and before a raw write.
void swap_units_on_big_endian(WChar* units, size_t count) {
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < count; ++i) {
            units[i] = static_cast<WChar>((units[i] >> 8) | (units[i] << 8));
        }
    } else {
        (void)units;
        (void)count;
    }
}

bool write_units(ByteWriter& writer, WStringView text) {
    if constexpr (std::endian::native == std::endian::little) {
        for (size_t done = 0; done < text.size(); done += kMostUnitsPerRead) {
            const size_t count = std::min(kMostUnitsPerRead, text.size() - done);
            const int bytes = static_cast<int>(count * 2);
            if (writer.write(text.data() + done, bytes) != bytes) {
                return false;
            }
        }
        return true;
    } else {
        WChar piece[kUnitsPerPiece];
        for (size_t done = 0; done < text.size(); done += kUnitsPerPiece) {
            const size_t count = std::min(kUnitsPerPiece, text.size() - done);
            std::copy_n(text.data() + done, count, piece);
            swap_units_on_big_endian(piece, count);
            const int bytes = static_cast<int>(count * 2);
            if (writer.write(piece, bytes) != bytes) {
                return false;
            }
        }
        return true;
    }
}

// Returns false with length untouched on a bad length field.
bool read_length(ByteReader& reader, int& length) {
    int head = 0;
    if (!read_int(reader, head, 1)) {
        return false;
    }
    if (head >= 0) {
        length = head;
        return true;
    }
    int coded = 0;
    if (!read_int(reader, coded, -head) || coded < 1) {
        return false;
    }
    length = coded;
    return true;
}

size_t units_remaining(ByteReader& reader) {
    const uint32_t size = reader.size();
    const uint32_t position = reader.tell();
    return position < size ? (size - position) / 2 : 0;
}

// Reads up to want units straight onto the end of units; returns how many
// arrived. A unit cut in half does not count.
size_t append_units_in_place(ByteReader& reader, WString& units, size_t want) {
    const size_t have = units.size();
    units.resize(have + want);
    const int bytes = read_fully(reader, units.data() + have, static_cast<int>(want * 2));
    const size_t got = static_cast<size_t>(bytes) / 2;
    swap_units_on_big_endian(units.data() + have, got);
    units.resize(have + got);
    return got;
}

// As above for at most kUnitsPerPiece units, through a buffer on the stack.
size_t append_units_through_piece(ByteReader& reader, WString& units, size_t want) {
    WChar piece[kUnitsPerPiece];
    const size_t count = std::min(want, kUnitsPerPiece);
    const int bytes = read_fully(reader, piece, static_cast<int>(count * 2));
    const size_t got = static_cast<size_t>(bytes) / 2;
    swap_units_on_big_endian(piece, got);
    units.append(piece, got);
    return got;
}

}  // namespace

int read_fully(ByteReader& reader, void* destination, int n) {
    auto* to = static_cast<uint8_t*>(destination);
    int got = 0;
    while (got < n) {
        const int count = reader.read(to + got, n - got);
        if (count <= 0) {
            break;
        }
        got += count;
    }
    return got;
}

bool write_int(ByteWriter& writer, int value, int n) {
    if (n < 0 || n > 4) {
        return false;
    }
    if (n == 0) {
        return true;
    }
    const auto bits = static_cast<uint32_t>(value);
    uint8_t bytes[4];
    for (int i = 0; i < n; ++i) {
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    return writer.write(bytes, n) == n;
}

bool read_int(ByteReader& reader, int& value, int n) {
    if (static_cast<unsigned>(n) >= 5) {
        return false;
    }
    if (n == 0) {
        value = 0;
        return true;
    }
    uint8_t bytes[4];
    if (read_fully(reader, bytes, n) != n) {
        return false;
    }
    uint32_t bits = 0;
    for (int i = 0; i < n; ++i) {
        bits |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    }
    if (n < 4 && (bytes[n - 1] & 0x80) != 0) {
        bits |= ~uint32_t{0} << (8 * n);
    }
    value = static_cast<int>(bits);
    return true;
}

bool write_string(ByteWriter& writer, WStringView text) {
    if (text.size() > static_cast<size_t>(INT_MAX)) {
        return false;
    }
    const int length = static_cast<int>(text.size());
    if (length < 128) {
        if (!write_int(writer, length, 1)) {
            return false;
        }
    } else {
        int k = 1;
        for (int v = length; v >= 128; v >>= 8) {
            ++k;
        }
        if (!write_int(writer, -k, 1) || !write_int(writer, length, k)) {
            return false;
        }
    }
    return length == 0 || write_units(writer, text);
}

bool read_string(ByteReader& reader, WString& text) {
    int coded = 0;
    if (!read_length(reader, coded)) {
        return false;
    }
    const auto length = static_cast<size_t>(coded);
    // Space is sized up front only for the units the reader says it still
    // holds; anything beyond comes through a small piece on the stack, so
    // memory grows only with the bytes that actually arrive.
    const size_t known = std::min({length, units_remaining(reader), kMostUnitsPerRead});
    WString units;
    bool complete = append_units_in_place(reader, units, known) == known;
    while (complete && units.size() < length) {
        const size_t want = std::min(length - units.size(), kUnitsPerPiece);
        complete = append_units_through_piece(reader, units, want) == want;
    }
    text = std::move(units);
    return complete;
}

}  // namespace foundation
