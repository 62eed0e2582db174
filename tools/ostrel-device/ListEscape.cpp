/*
 * Escapes UTF-8 text for printing. escape walks the text one sequence at a time: utf8_sequence
 * says whether a valid sequence starts there and how long it is. escape then copies it, spells it
 * as a named escape, or writes "\xNN" per byte. The two public functions differ only in the
 * as_lines flag.
 */
#include "tools/ostrel-device/ListEscape.h"

#include <cstdint>
#include <cstdio>

namespace {

// The length of the valid UTF-8 sequence at the start of text; 0 when it is
// none.
size_t utf8_sequence(std::string_view text) {
    // Needs non-empty text; byte(0) is read unchecked, and escape calls this only while text
    // remains.
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(0);
    // The lead byte alone fixes the length. Continuation bytes (0x80-0xBF), 0xC0, 0xC1 and
    // 0xF5-0xFF are not lead bytes and give 0.
    const size_t length = lead < 0x80                    ? 1
                          : lead >= 0xC2 && lead <= 0xDF ? 2
                          : lead >= 0xE0 && lead <= 0xEF ? 3
                          : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                         : 0;
    // A sequence cut off by the end of the text counts as invalid.
    if (length == 0 || length > text.size()) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    // Over-long forms, surrogates and values beyond U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) ||
        (lead == 0xF0 && byte(1) < 0x90) || (lead == 0xF4 && byte(1) > 0x8F)) {
        return 0;
    }
    return length;
}

void append_hex(std::string& out, uint8_t value) {
    // Room for a backslash, "x", two hex digits and the terminating NUL.
    char hex[5];
    std::snprintf(hex, sizeof hex, "\\x%02x", value);
    out += hex;
}

// A field escapes backslashes so that its escapes read back unambiguously;
// lines shown as text (device paths in the journal) keep them.
std::string escape(std::string_view text, bool as_lines) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8_sequence(text);
        const uint8_t lead = static_cast<uint8_t>(text[0]);
        // An invalid byte is escaped on its own and the scan resumes at the next byte, so one bad
        // byte cannot swallow the valid text after it.
        if (length == 0) {
            append_hex(out, lead);
            text.remove_prefix(1);
            continue;
        }
        // U+0080-U+009F are encoded as C2 80 to C2 9F; printing the second byte gives the code
        // point, so U+0085 becomes "\x85".
        if (length == 2 && lead == 0xC2 && static_cast<uint8_t>(text[1]) <= 0x9F) {
            append_hex(out, static_cast<uint8_t>(text[1]));  // U+0080-U+009F
        } else if (length > 1 || (lead >= 0x20 && lead != 0x7F && lead != '\\')) {
            out.append(text.substr(0, length));
        } else if (as_lines && (lead == '\n' || lead == '\\')) {
            out += static_cast<char>(lead);
        } else if (lead == '\\') {
            out += "\\\\";
        } else if (lead == '\t') {
            out += "\\t";
        } else if (lead == '\r') {
            out += "\\r";
        } else if (lead == '\n') {
            out += "\\n";
        } else {
            append_hex(out, lead);
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace

std::string escape_field(std::string_view utf8) {
    return escape(utf8, false);
}

std::string escape_lines(std::string_view utf8) {
    return escape(utf8, true);
}
