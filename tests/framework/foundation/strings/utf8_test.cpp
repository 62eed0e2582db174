/*
 * Checks UTF-8 conversion between 16-bit wide text and bytes. utf8_encode writes one code point in
 * the old form of up to six bytes. The string encoder treats each 16-bit unit on its own, so
 * surrogate halves become separate three-byte sequences. The decoder stops quietly at the first
 * malformed byte and keeps only the low 16 bits of long sequences.
 */
#include "framework/foundation/strings/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace foundation {

namespace {

std::string encode(uint32_t code_point) {
    // Six bytes is the most utf8_encode writes, so this buffer is always large enough.
    char bytes[6] = {};
    // The return value is the number of bytes written, 0 for a code point that cannot be encoded.
    return std::string(bytes, static_cast<size_t>(utf8_encode(code_point, bytes)));
}

WString decode(const std::string& bytes) {
    return utf8_to_wide(bytes.data(), bytes.size());
}

}  // namespace

TEST(Utf8, EncodesEveryLengthUpToSixBytes) {
    struct Case {
        const char* name;
        uint32_t code_point;
        std::string want;
    };
    const Case cases[] = {
        {"ascii", 0x41, "A"},
        {"nul", 0x00, std::string(1, '\0')},
        {"last one-byte", 0x7F, "\x7F"},
        {"e acute", 0xE9, "\xC3\xA9"},
        {"last two-byte", 0x7FF, "\xDF\xBF"},
        {"euro", 0x20AC, "\xE2\x82\xAC"},
        {"last three-byte", 0xFFFF, "\xEF\xBF\xBF"},
        {"first four-byte", 0x10000, "\xF0\x90\x80\x80"},
        {"last four-byte", 0x1FFFFF, "\xF7\xBF\xBF\xBF"},
        {"first five-byte", 0x200000, "\xF8\x88\x80\x80\x80"},
        {"last five-byte", 0x3FFFFFF, "\xFB\xBF\xBF\xBF\xBF"},
        {"first six-byte", 0x4000000, "\xFC\x84\x80\x80\x80\x80"},
        {"last six-byte", 0x7FFFFFFF, "\xFD\xBF\xBF\xBF\xBF\xBF"},
        {"too large", 0x80000000, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode(c.code_point), c.want) << c.name;
        // utf8_length must agree with the bytes actually written, including 0 for 0x80000000,
        // which needs more than 31 bits.
        EXPECT_EQ(utf8_length(c.code_point), static_cast<int>(c.want.size())) << c.name;
    }
}

TEST(Utf8, EncodesEachUnitOnItsOwn) {
    // U+1F600 as a surrogate pair: two three-byte sequences, not one four-byte.
    const WString text = u"A\u00E9\U0001F600";
    const std::string want = "A\xC3\xA9\xED\xA0\xBD\xED\xB8\x80";
    ASSERT_EQ(utf8_length_of(text), want.size());
    // One extra '#' byte checks that the encoder writes exactly the counted bytes and nothing
    // after them.
    std::string bytes(want.size() + 1, '#');
    utf8_encode_string(text, bytes.data());
    EXPECT_EQ(bytes, want + "#");  // no terminator written
    EXPECT_EQ(decode(want), text);
    EXPECT_EQ(utf8_length_of(u""), 0u);
}

TEST(Utf8, DecodesAndStopsQuietly) {
    struct Case {
        const char* name;
        std::string bytes;
        WString want;
    };
    const Case cases[] = {
        {"euro", "\xE2\x82\xAC", u"\u20AC"},
        {"mixed", "a\xC3\xA9z", u"a\u00E9z"},
        {"truncated sequence", "A\xC3", u"A"},
        {"byte that cannot lead",
         "A\xFF"
         "B",
         u"A"},
        {"lone continuation byte",
         "A\x80"
         "B",
         u"A"},
        {"bad continuation byte",
         "A\xE2\x82"
         "BC",
         u"A"},
        {"over-long form accepted", "\xC0\xAF", u"/"},
        {"four-byte keeps low 16 bits", "\xF0\x9F\x98\x80", u"\uF600"},
        {"six-byte keeps low 16 bits", "\xFD\xBF\xBF\xBF\xBF\xBF", u"\uFFFF"},
        {"nul is a unit", std::string("a\0b", 3), WString(u"a\0b", 3)},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        // Decoding keeps everything before the first bad or truncated sequence and drops the rest
        // without an error. The over-long form of '/' is still accepted.
        EXPECT_EQ(decode(c.bytes), c.want) << c.name;
    }
}

TEST(Utf8, EveryUnitSurvivesARoundTrip) {
    WString all;
    for (uint32_t u = 0; u <= 0xFFFF; ++u) {
        all += static_cast<WChar>(u);
    }
    // Every 16-bit unit, including surrogates and 0, is encoded and must decode back unchanged.
    std::string bytes(utf8_length_of(all), '\0');
    utf8_encode_string(all, bytes.data());
    EXPECT_EQ(decode(bytes), all);
}

}  // namespace foundation
