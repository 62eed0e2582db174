/*
 * Tests the ASCII blank checks and the trims built on them. Plain trim cuts spaces and tabs, and
 * the _or_cr forms also cut carriage returns. Neither touches new lines, other control characters
 * or bytes above ASCII.
 */
#include "framework/platform/text/AsciiText.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(AsciiText, BlanksAreSpaceAndTabAndOnlyTheOrCrFormsTakeCarriageReturns) {
    EXPECT_TRUE(is_blank(' '));
    EXPECT_TRUE(is_blank('\t'));
    EXPECT_FALSE(is_blank('\r'));
    EXPECT_TRUE(is_blank_or_cr('\r'));
    EXPECT_TRUE(is_blank_or_cr('\t'));
    // '\xA0' lies above ASCII, so it counts as no blank.
    for (const char c : {'\n', '\v', '\f', '\0', 'a', '#', '\xA0'}) {
        EXPECT_FALSE(is_blank(c)) << static_cast<int>(c);
        EXPECT_FALSE(is_blank_or_cr(c)) << static_cast<int>(c);
    }
}

TEST(AsciiText, TrimmingCutsOnlyTheEnds) {
    struct Case {
        const char* name;
        std::string_view text;
        std::string_view trimmed;
        std::string_view trimmed_or_cr;
    };
    const Case cases[] = {
        {"empty", "", "", ""},
        {"only blanks", " \t \t", "", ""},
        {"blanks around a word", "\t key  ", "key", "key"},
        {"blanks inside kept", " a \t b ", "a \t b", "a \t b"},
        {"CRLF line end", "value \r", "value \r", "value"},
        {"CR at the start", "\r key", "\r key", "key"},
        {"only a CR", "\r", "\r", ""},
        {"new line is no blank", "\nx\n", "\nx\n", "\nx\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(trim(c.text), c.trimmed) << c.name;
        EXPECT_EQ(trim_blank_or_cr(c.text), c.trimmed_or_cr) << c.name;
    }
    const std::string_view text = "  kept in place ";
    // trim returns a view into its argument, not a copy, so the view's data starts two characters
    // in.
    EXPECT_EQ(trim(text).data(), text.data() + 2) << "a view into the text";
}
