/*
 * Picks a byte text's encoding from its leading mark and its length, then decodes it. UTF-16 units
 * are built from little-endian byte pairs after the mark, UTF-8 goes through utf8_to_utf16 after
 * its mark, and everything else is widened through the code page. text_kind takes the total size
 * separately, so a caller can classify a file from its first bytes alone.
 */
#include "framework/platform/text/TextDecoding.h"

#include "framework/platform/text/CodePage.h"
#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// The little-endian code units after the 2-byte mark.
WString wide_units(std::string_view bytes) {
    // After the 2-byte mark there are (size - 2) / 2 units; text_kind picks UTF-16 only for an
    // even size, so no byte is left over. For example, 6 bytes give 2 units.
    WString units((bytes.size() - kUtf16Mark.size()) / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto low = static_cast<unsigned char>(bytes[2 + 2 * i]);
        const auto high = static_cast<unsigned char>(bytes[3 + 2 * i]);
        // The bytes 41 00 give the unit 0x0041.
        units[i] = static_cast<WChar>(low | high << 8);
    }
    return units;
}

}  // namespace

TextKind text_kind(std::string_view head, size_t size) {
    // A text that starts with the UTF-16 mark but has an odd length, for example 5 bytes, falls
    // through to the UTF-8 check and then to eight_bit.
    if (size % 2 == 0 && head.starts_with(kUtf16Mark)) {
        return TextKind::utf16;
    }
    if (head.starts_with(kUtf8Mark)) {
        return TextKind::utf8;
    }
    return TextKind::eight_bit;
}

WString marked_text(TextKind kind, std::string_view bytes) {
    if (kind == TextKind::utf16) {
        return wide_units(bytes);
    }
    return utf8_to_utf16(bytes.substr(kUtf8Mark.size()));
}

WString decode_text(std::string_view bytes) {
    const TextKind kind = text_kind(bytes, bytes.size());
    return kind == TextKind::eight_bit ? widen_code_page(bytes) : marked_text(kind, bytes);
}

}  // namespace platform
