/*
 * Reads what is left of a stream, bounded by max_bytes, into one string. The platform tells the
 * text's kind from its first bytes and the expected size, and the content comes back either as
 * 8-bit bytes or as wide text. read_text and read_text_narrow both go through read_text_raw, then
 * convert whichever kind arrived into the form they return, using the code-page helpers at the
 * end.
 */
#include "framework/foundation/io/TextReading.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/text/TextDecoding.h"

namespace foundation {

namespace {

// Gives the bytes the reader still holds, capped at max_bytes. A negative max_bytes counts as 0,
// and a position past the end gives 0. With size 100, position 40 and max_bytes 1000, the result
// is 60.
int bytes_left(ByteReader& reader, int max_bytes) {
    const uint32_t size = reader.size();
    const uint32_t position = reader.tell();
    const uint32_t left = position < size ? size - position : 0;
    return static_cast<int>(
        std::min<uint32_t>(left, static_cast<uint32_t>(std::max(max_bytes, 0))));
}

// The kind of a text of `size` bytes whose first bytes are `bytes`, and
// when whole its content without the mark.
int decode(std::string bytes, size_t size, bool whole, std::string& narrow_text,
           WString& wide_text) {
    // The kind is judged from the bytes that arrived and the size that was expected. A short read
    // still gets a kind, but its content is dropped.
    const platform::TextKind kind = platform::text_kind(bytes, size);
    // 8-bit text keeps its bytes unchanged and is moved rather than decoded. The other kinds are
    // decoded past their mark into wide text.
    if (whole && kind == platform::TextKind::eight_bit) {
        narrow_text = std::move(bytes);
    } else if (whole) {
        wide_text = platform::marked_text(kind, bytes);
    }
    switch (kind) {
        case platform::TextKind::utf16:
            return kTextUtf16;
        case platform::TextKind::utf8:
            return kTextUtf8;
        case platform::TextKind::eight_bit:
            break;
    }
    return kTextEightBit;
}

WString widened(int kind, const std::string& narrow_text, WString wide_text) {
    // Only 8-bit text needs widening here. For the other kinds, wide_text already holds the
    // decoded content.
    if (kind == kTextEightBit) {
        widen_string(narrow_text, wide_text);
    }
    return wide_text;
}

}  // namespace

int read_text_raw(ByteReader& reader, std::string& narrow_text, WString& wide_text, int max_bytes) {
    const int n = bytes_left(reader, max_bytes);
    std::string bytes(static_cast<size_t>(n), '\0');
    // A short read keeps only the bytes that came, and got == n tells decode whether the text is
    // whole.
    const int got = read_fully(reader, bytes.data(), n);
    bytes.resize(static_cast<size_t>(got));
    return decode(std::move(bytes), static_cast<size_t>(n), got == n, narrow_text, wide_text);
}

WString read_text(ByteReader& reader, int max_bytes) {
    std::string narrow_text;
    WString wide_text;
    const int kind = read_text_raw(reader, narrow_text, wide_text, max_bytes);
    return widened(kind, narrow_text, std::move(wide_text));
}

std::string read_text_narrow(ByteReader& reader, int max_bytes) {
    std::string narrow_text;
    WString wide_text;
    if (read_text_raw(reader, narrow_text, wide_text, max_bytes) != kTextEightBit) {
        // Decoded text is narrowed through the code page. If narrowing fails, narrow_text stays
        // empty, as it started.
        narrow_string(wide_text, narrow_text);
    }
    return narrow_text;
}

bool widen_string(std::string_view text, WString& out) {
    widen(text.data(), text.data() + text.size(), out);
    // Always reports true; the result of widen is not consulted.
    return true;
}

bool narrow_string(WStringView text, std::string& out) {
    return narrow(text.data(), text.data() + text.size(), out) != nullptr;
}

}  // namespace foundation
