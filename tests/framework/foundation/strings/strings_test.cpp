/*
 * Checks the wide-string helpers: code-page conversion, replacing and removing throughout a
 * string, prefix stripping, splitting at a separator, case mapping beyond ASCII, character
 * classes, the << builders and range assignment. The helpers that can fail return false and leave
 * their outputs as they were.
 */
#include "framework/foundation/strings/Strings.h"

#include <gtest/gtest.h>

namespace foundation {

TEST(Strings, WidenAndNarrowUseTheSystemCodePage) {
    // Bytes above ASCII map through the system code page. U+0416 has no byte there, so it narrows
    // to '?'.
    const std::string bytes = "A\x80\xE9";
    WString wide;
    widen(bytes.data(), bytes.data() + bytes.size(), wide);
    EXPECT_EQ(wide, u"A\u20AC\u00E9");
    EXPECT_EQ(narrow_from_wide(u"A\u20AC\u00E9\u0416"), "A\x80\xE9?");
}

TEST(Strings, WholeStringEdits) {
    EXPECT_EQ(replace_all(u"a.b.c", u".", u"\\"), u"a\\b\\c");
    // The scan goes on behind each replacement, so it never loops or repeats.
    EXPECT_EQ(replace_all(u"aa", u"a", u"aa"), u"aaaa");
    // Matches never overlap: "%x%%x%" holds two whole matches and nothing else, so it becomes
    // empty.
    EXPECT_EQ(replace_all(u"%x%%x%", u"%x%", u""), u"");
    // An empty pattern replaces nothing.
    EXPECT_EQ(replace_all(u"abc", u"", u"-"), u"abc");
    // Every unit listed in the second argument is removed wherever it occurs.
    EXPECT_EQ(remove_chars(u"(01) 234-56", u"() -"), u"0123456");
    EXPECT_EQ(append_char(u"ab", u'c'), u"abc");
}

TEST(Strings, StripPrefixIsExactAndLeavesRestOnFailure) {
    WString rest = u"kept";
    // The prefix comparison is case-sensitive.
    EXPECT_FALSE(strip_prefix(u"Prefix.name", u"prefix.", rest));
    EXPECT_EQ(rest, u"kept");
    EXPECT_TRUE(strip_prefix(u"prefix.name", u"prefix.", rest));
    EXPECT_EQ(rest, u"name");
    EXPECT_TRUE(strip_prefix(u"same", u"same", rest));
    EXPECT_EQ(rest, u"");
}

TEST(Strings, SplitAt) {
    struct Case {
        const char* name;
        WStringView s, separator;
        bool ok;
        WStringView before, after;
    };
    const Case cases[] = {
        {"key and value", u"key=value", u"=", true, u"key", u"value"},
        {"first separator only", u"a=b=c", u"=", true, u"a", u"b=c"},
        {"separator of several units", u"a::b", u"::", true, u"a", u"b"},
        {"no separator", u"key", u"=", true, u"key", u""},
        {"separator at the end", u"key=", u"=", true, u"key", u""},
        {"empty text fails", u"", u"=", false, u"old before", u"old after"},
    };
    for (const Case& c : cases) {
        WString before = u"old before";
        WString after = u"old after";
        // Text without the separator still succeeds, with an empty after. Only empty text fails,
        // and then both outputs keep their old contents.
        EXPECT_EQ(split_at(c.s, c.separator, before, after), c.ok) << c.name;
        EXPECT_EQ(before, c.before) << c.name;
        EXPECT_EQ(after, c.after) << c.name;
    }
}

TEST(Strings, CaseMappingCoversMoreThanAscii) {
    EXPECT_EQ(to_lower(u"ABC \u00C9\u0416 z1"), u"abc \u00E9\u0436 z1");
    EXPECT_EQ(to_upper(u"abc \u00E9\u0436 Z1"), u"ABC \u00C9\u0416 Z1");
}

TEST(Strings, Classification) {
    // Unicode spaces such as U+2003 and U+3000 also count as blanks.
    for (WChar c : WStringView(u" \t\r\n\u2003\u3000")) {
        EXPECT_TRUE(is_space(c)) << static_cast<int>(c);
    }
    for (WChar c : WStringView(u"a0_\u0416")) {
        EXPECT_FALSE(is_space(c)) << static_cast<int>(c);
    }
    EXPECT_TRUE(is_digit(u'0'));
    EXPECT_TRUE(is_digit(u'9'));
    EXPECT_FALSE(is_digit(u'a'));
    EXPECT_FALSE(is_digit(u'\u0663'));  // only 0-9 count, so c - '0' is a digit's value
}

TEST(Strings, BuildersChain) {
    WString s = u"x=";
    // Numbers are written in decimal, and a null pointer or empty text adds nothing.
    s << 12 << u", y=" << -3 << WString(u"!") << static_cast<const WChar*>(nullptr) << u"";
    EXPECT_EQ(s, u"x=12, y=-3!");
}

TEST(Strings, AssignRangeReturnsItsEnd) {
    const WString text = u"hello";
    WString out = u"old";
    // The return is the end of the copied range, so a caller can carry on scanning from there.
    EXPECT_EQ(assign_range(text.data() + 1, text.data() + 4, out), text.data() + 4);
    EXPECT_EQ(out, u"ell");
    const std::string bytes = "bytes";
    std::string narrow_out;
    EXPECT_EQ(assign_range_narrow(bytes.data(), bytes.data() + 2, narrow_out), bytes.data() + 2);
    EXPECT_EQ(narrow_out, "by");
}

}  // namespace foundation
