/*
 * Checks the conversions between UTF-8 and UTF-16 text and the per-unit helpers declared in
 * Unicode.h. The lenient utf8_to_utf16 turns each bad sequence into one U+FFFD unit and goes on.
 * The strict strict_utf8_to_utf16 returns no value on bad input, and through its optional
 * out-pointer it reports the byte offset where the first bad sequence begins. Case mapping and
 * classification are checked on units beyond ASCII.
 */
#include "framework/platform/text/Unicode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace platform;

TEST(Unicode, Utf8RoundTripKeepsSurrogatePairs) {
    const WString text = u"a\u00e9\u20ac\U0001F600";
    // The last character of text lies above the 16-bit range, so it is a surrogate pair in UTF-16.
    // The round trip on the next line proves the encoder joins the pair into one code point and
    // the decoder splits it back.
    EXPECT_EQ(utf16_to_utf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(utf8_to_utf16(utf16_to_utf8(text)), text);
}

TEST(Unicode, BadInputBecomesReplacementCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        WString want;
    };
    const Case cases[] = {
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"truncated sequence", "a\xE2\x82", u"a\uFFFD"},
        {"overlong slash", "\xC0\xAF", u"\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
    };
    // Each bad sequence yields exactly one replacement unit, and decoding resumes right after it,
    // as the trailing 'z' in the first case shows.
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.bytes), c.want) << c.name;
    }
    // A lone high surrogate unit has no UTF-8 form, so the encoder writes the three bytes of
    // U+FFFD in its place.
    EXPECT_EQ(utf16_to_utf8(WString(1, 0xD800)), "\xEF\xBF\xBD");
}

TEST(Unicode, StrictDecodingTakesOnlyWellFormedUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        WString want;
    };
    const Case cases[] = {
        {"empty", "", u""},
        {"ASCII with line ends", "a=1\r\n\t", u"a=1\r\n\t"},
        {"NUL is a character", std::string("a\0b", 3), WString(u"a\0b", 3)},
        {"lowest two-byte form", "\xC2\x80", u"\u0080"},
        {"highest two-byte form", "\xDF\xBF", u"\u07FF"},
        {"lowest three-byte form", "\xE0\xA0\x80", u"\u0800"},
        {"last unit before the surrogates", "\xED\x9F\xBF", u"\uD7FF"},
        {"first unit after the surrogates", "\xEE\x80\x80", u"\uE000"},
        {"byte-order mark kept", "\xEF\xBB\xBF", u"\uFEFF"},
        {"highest three-byte form", "\xEF\xBF\xBF", u"\uFFFF"},
        {"lowest four-byte form becomes a pair", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
        {"emoji becomes a pair", "k\xF0\x9F\x98\x80!", u"k\xD83D\xDE00!"},
        {"U+10FFFF becomes the last pair", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"mixed lengths", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC\U0001F600"},
    };
    for (const Case& c : cases) {
        // 99 is a value no case can produce. It shows that on success the decoder leaves
        // *bad_offset unwritten.
        size_t bad_offset = 99;
        const std::optional<WString> text = strict_utf8_to_utf16(c.bytes, &bad_offset);
        // ASSERT ends the whole test at the first rejected case and prints the offset the decoder
        // reported for it.
        ASSERT_TRUE(text) << c.name << ": rejected at " << bad_offset;
        EXPECT_EQ(*text, c.want) << c.name;
        EXPECT_EQ(bad_offset, 99u) << c.name << ": offset left alone";
    }
}

TEST(Unicode, StrictDecodingNamesWhereTheFirstBadSequenceStarts) {
    struct Case {
        const char* name;
        std::string bytes;
        size_t bad_offset;
    };
    const Case cases[] = {
        {"lone continuation", "ab\x80", 2},
        {"continuation after a whole sequence", "\xC3\xA9\xA9", 2},
        {"over-long NUL", "\xC0\x80", 0},
        {"over-long slash", "a\xC1\xAF", 1},
        {"over-long three bytes", "ab\xE0\x80\xAF", 2},
        {"over-long three bytes, highest", "\xE0\x9F\xBF", 0},
        {"over-long four bytes", "\xF0\x8F\xBF\xBF", 0},
        {"high surrogate", "x\xED\xA0\x80", 1},
        {"low surrogate", "\xED\xBF\xBF", 0},
        {"surrogate pair encoded as two", "\xED\xA0\xBD\xED\xB8\x80", 0},
        {"just past U+10FFFF", "\xF4\x90\x80\x80", 0},
        {"lead bytes past U+10FFFF", "a\xF5\x80\x80\x80", 1},
        {"five-byte form", "\xF8\x88\x80\x80\x80", 0},
        {"FE", "\xFE", 0},
        {"FF", "ok\xFF", 2},
        {"two bytes cut by the end", "abc\xC3", 3},
        {"three bytes cut by the end", "a\xE2\x82", 1},
        {"four bytes cut by the end", "\xF0\x9F\x98", 0},
        {"sequence cut by a new line", "a\xC3\nb", 1},
        {"sequence cut by ASCII", "\xE2\x82z", 0},
        {"Latin-1 text", "caf\xE9 au lait", 3},
        {"first of two bad places", "\xC3\xA9\xFF\xFF", 2},
    };
    for (const Case& c : cases) {
        // Starting from 99 proves the offset is written for every case, including those whose bad
        // sequence starts at byte 0.
        size_t bad_offset = 99;
        // The offset names where the bad sequence starts, not the byte that revealed it. For
        // example, a sequence cut short by a new line or by ASCII reports its lead byte.
        EXPECT_EQ(strict_utf8_to_utf16(c.bytes, &bad_offset), std::nullopt) << c.name;
        EXPECT_EQ(bad_offset, c.bad_offset) << c.name;
        // The offset pointer is optional: the same bytes must still be rejected when it is not
        // passed.
        EXPECT_EQ(strict_utf8_to_utf16(c.bytes), std::nullopt) << c.name << ": without an offset";
    }
}

TEST(Unicode, CaseMappingCoversMoreThanAscii) {
    EXPECT_EQ(lower_text(u"ABC \u00C4\u0416"), u"abc \u00E4\u0436");
    EXPECT_EQ(upper_text(u"abc \u00E4\u0436"), u"ABC \u00C4\u0416");
    // A surrogate unit has no case of its own, so lower_unit returns it unchanged.
    EXPECT_EQ(lower_unit(0xD800), 0xD800);
}

TEST(Unicode, Classification) {
    EXPECT_TRUE(is_space_unit(u' '));
    EXPECT_TRUE(is_space_unit(u'\t'));
    // is_space_unit also accepts a unit outside ASCII.
    EXPECT_TRUE(is_space_unit(0x2003));
    EXPECT_FALSE(is_space_unit(u'x'));
    EXPECT_TRUE(is_digit_unit(u'7'));
    // is_digit_unit is narrower than is_space_unit: it rejects this non-ASCII unit.
    EXPECT_FALSE(is_digit_unit(0x0663));
}
