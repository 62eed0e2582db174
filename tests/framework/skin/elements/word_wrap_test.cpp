/*
 * Checks word_wrap, which splits UTF-16 text into lines for a maximum pixel width. It works from
 * an array of cumulative widths (one per code unit) and a first-line indent, and returns each line
 * as a LineRange of start and length. The cases pin down several rules: blanks at a break belong
 * to neither line, and a word wider than a line is cut but never inside a cluster. Line feeds,
 * tabs and zero-width spaces always break. An indent too wide for the first word leaves an empty
 * first line.
 */
#include "framework/skin/elements/WordWrap.h"

#include <gtest/gtest.h>

#include <vector>

namespace skin {

namespace {

// Every code unit 10 pixels wide, as the cumulative widths of a one-line
// measure give them.
std::vector<int> fixed_widths(const WString& text) {
    // Entry i is the width of units 0..i, so a line from a to b measures widths[b] - widths[a-1].
    // For "abc def" the array is 10, 20, ..., 70.
    std::vector<int> widths(text.size());
    for (size_t i = 0; i < widths.size(); ++i) {
        widths[i] = static_cast<int>(i + 1) * 10;
    }
    return widths;
}

// Each LineRange in want is {first unit, unit count}.
struct Case {
    const char* name;
    WString text;
    int max_width;
    int indent;
    std::vector<LineRange> want;
};

}  // namespace

TEST(WordWrap, BreaksAtWordsAndCutsWordsWiderThanALine) {
    // Worked example for "abc def" at 55: "abc de" would need 60, so the line breaks at the blank
    // (index 3). The blank is dropped, and the second line is {4, 3}, measuring 70 - 40 = 30. In
    // "ab cdefgh" at 40, "ab c" measures exactly 40, so the long word starts on the first line and
    // is cut there.
    const Case cases[] = {
        {"fits on one line", u"abc def", 100, 0, {{0, 7}}},
        {"the blank belongs to neither line", u"abc def", 55, 0, {{0, 3}, {4, 3}}},
        {"exactly the width fits", u"abc def", 70, 0, {{0, 7}}},
        {"three words", u"ab cd ef", 50, 0, {{0, 5}, {6, 2}}},
        {"a word wider than a line is cut", u"abcdefghij", 35, 0, {{0, 3}, {3, 3}, {6, 3}, {9, 1}}},
        {"a too wide word is cut where it stops fitting",
         u"ab cdefgh",
         40,
         0,
         {{0, 4}, {4, 4}, {8, 1}}},
        {"a line narrower than one unit", u"abc", 5, 0, {{0, 1}, {1, 1}, {2, 1}}},
        {"a line feed breaks", u"ab\ncd", 100, 0, {{0, 2}, {3, 2}}},
        {"a trailing line feed leaves an empty line", u"ab\n", 100, 0, {{0, 2}, {3, 0}}},
        {"two line feeds leave an empty line between", u"a\n\nb", 100, 0, {{0, 1}, {2, 0}, {3, 1}}},
        {"the indent narrows the first line", u"ab cd", 50, 30, {{0, 2}, {3, 2}}},
        {"a first word beyond the indent moves down", u"abc", 50, 30, {{0, 0}, {0, 3}}},
        {"the indent leaves later lines alone", u"ab cd ef", 50, 10, {{0, 2}, {3, 5}}},
        {"a zero-width space breaks", u"abc\u200Bdef", 55, 0, {{0, 3}, {4, 3}}},
        {"a tab breaks", u"abc\tdef", 55, 0, {{0, 3}, {4, 3}}},
        {"only blanks that fit", u"   ", 100, 0, {{0, 3}}},
        {"only blanks that do not fit", u"   ", 15, 0, {{0, 1}, {2, 1}}},
        {"empty text is one empty line", u"", 100, 0, {{0, 0}}},
    };
    for (const Case& c : cases) {
        // The case name goes into the failure message, so a failing row can be told apart.
        EXPECT_EQ(word_wrap(c.text, c.max_width, fixed_widths(c.text), c.indent), c.want) << c.name;
    }
}

// The array is not taken as 10 per unit. The wrap measures each line by subtracting cumulative
// values, so narrow and wide glyphs weigh differently.
TEST(WordWrap, WidthsComeFromTheWholeLineMeasure) {
    // A narrow "i" and a wide "W": only the cumulative widths decide.
    const WString text = u"iii WWW";
    const std::vector<int> widths = {3, 6, 9, 12, 30, 48, 66};
    // The whole text needs 66 > 60, so it breaks at the blank. "WWW" then measures 66 - 12 = 54,
    // which fits.
    EXPECT_EQ(word_wrap(text, 60, widths, 0), (std::vector<LineRange>{{0, 3}, {4, 3}}));
    // At exactly 66 the whole text fits on one line, because a line may reach the limit.
    EXPECT_EQ(word_wrap(text, 66, widths, 0), (std::vector<LineRange>{{0, 7}}));
}

// The widths tell which units make one cluster: every unit of a cluster
// (a surrogate pair, a base with its marks, an emoji sequence) has the
// whole cluster's width. A line starts only where a cluster does.
TEST(WordWrap, LinesStartOnlyWhereAClusterDoes) {
    // Each case carries its own widths: every unit of a cluster repeats the cluster's end width,
    // and that is how the wrap recognizes clusters.
    struct ClusterCase {
        const char* name;
        WString text;
        std::vector<int> widths;
        int max_width;
        std::vector<LineRange> want;
    };
    // For "abce" plus a combining accent at 35, "abc" ends at 30. The accented e's two units both
    // end at 40, so the cut falls before the base and both units move down as {3, 2}. For the
    // ideographic full stop at 50, five units would fit, but the stop may not start a line. The
    // preceding character goes down with it, giving {0, 4} and {4, 2}.
    const ClusterCase cases[] = {
        {"a cluster wider than the line stays whole",
         u"\U0001F600\U0001F600",
         {30, 30, 60, 60},
         20,
         {{0, 2}, {2, 2}}},
        {"an emoji sequence wider than the line stays whole",
         u"\U0001F469\u200D\U0001F467x",
         {40, 40, 40, 40, 40, 50},
         20,
         {{0, 5}, {5, 1}}},
        {"a word is cut before a mark's base, not before the mark",
         u"abce\u0301",
         {10, 20, 30, 40, 40},
         35,
         {{0, 3}, {3, 2}}},
        {"a blank that carries a mark is no break",
         u"ab \u0301cd",
         {10, 20, 30, 30, 40, 50},
         35,
         {{0, 4}, {4, 2}}},
        {"an ideographic full stop never starts a line: the character before goes with it",
         u"日本語です。",
         {10, 20, 30, 40, 50, 60},
         50,
         {{0, 4}, {4, 2}}},
        {"a Latin full stop in a word too wide is cut before as always",
         u"abcde.f",
         {10, 20, 30, 40, 50, 60, 70},
         50,
         {{0, 5}, {5, 2}}},
        {"a line feed before a mark still breaks",
         u"ab\n\u0301c",
         {10, 20, 20, 20, 30},
         100,
         {{0, 2}, {3, 2}}},
    };
    for (const ClusterCase& c : cases) {
        EXPECT_EQ(word_wrap(c.text, c.max_width, c.widths, 0), c.want) << c.name;
    }
}

// With widths {10, 20} for "abcd" at 15, the first line holds only "a". Units without a width
// entry stay with the line, giving {1, 3}. An empty array keeps the whole text on one line.
TEST(WordWrap, ShortWidthArraysDoNotReadPastTheirEnd) {
    const std::vector<int> widths = {10, 20};
    EXPECT_EQ(word_wrap(u"abcd", 15, widths, 0), (std::vector<LineRange>{{0, 1}, {1, 3}}));
    EXPECT_EQ(word_wrap(u"ab", 100, {}, 0), (std::vector<LineRange>{{0, 2}}));
}

}  // namespace skin
