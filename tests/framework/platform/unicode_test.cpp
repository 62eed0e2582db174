/*
 * Checks UTF-8/UTF-16 round trips that keep surrogate pairs, the U+FFFD replacement for bad input
 * in both directions, case mapping beyond ASCII, and space and digit classification of single
 * units.
 */
#include "framework/platform/text/Unicode.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Unicode, Utf8RoundTripKeepsSurrogatePairs) {
    const WString text = u"a\u00e9\u20ac\U0001F600";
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
    for (const auto& c : cases) {
        EXPECT_EQ(utf8_to_utf16(c.bytes), c.want) << c.name;
    }
    // A lone surrogate unit cannot be encoded, so it comes out as the bytes of U+FFFD.
    EXPECT_EQ(utf16_to_utf8(WString(1, 0xD800)), "\xEF\xBF\xBD");
}

TEST(Unicode, CaseMappingCoversMoreThanAscii) {
    EXPECT_EQ(lower_text(u"ABC \u00C4\u0416"), u"abc \u00E4\u0436");
    EXPECT_EQ(upper_text(u"abc \u00E4\u0436"), u"ABC \u00C4\u0416");
    // Surrogate units pass through lower_unit unchanged.
    EXPECT_EQ(lower_unit(0xD800), 0xD800);
}

TEST(Unicode, Classification) {
    EXPECT_TRUE(is_space_unit(u' '));
    EXPECT_TRUE(is_space_unit(u'\t'));
    EXPECT_TRUE(is_space_unit(0x2003));
    EXPECT_FALSE(is_space_unit(u'x'));
    EXPECT_TRUE(is_digit_unit(u'7'));
    EXPECT_FALSE(is_digit_unit(0x0663));
}
