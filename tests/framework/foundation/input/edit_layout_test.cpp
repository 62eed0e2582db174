/*
 * Tests for EditLayout: caret steps over line breaks and surrogate pairs, line breaking and
 * wrapping, masking, and the mapping between text positions, lines and x positions, including
 * right-to-left Hebrew and text without blanks. Each test lays out a text with lay_out(text, mask,
 * font, mode, width) and reads back lines(), display(), x_of() and index_at(). Expected widths
 * come from the fixture's own font, so the cases follow its metrics on any machine rather than
 * fixed pixel counts. Tests that need Hebrew or Han characters skip when no installed face has
 * them.
 */
#include "framework/foundation/input/EditLayout.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/foundation/fonts/FallbackList.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

// Fonts log as they are made; a device of their own keeps that out of the
// user's device.
class EditLayoutTest : public ::testing::Test {
protected:
    // The wrap widths and caret positions the cases expect are measured with the same font the
    // layout uses; nullptr asks for no per-unit extents.
    int width_of(WStringView text) const { return font.measure(text, -1, nullptr).width; }

    // The lines as the texts they show.
    static std::vector<WString> shown(const EditLayout& layout) {
        // Lines are cut from display() rather than from the text, so a masked layout shows its
        // mask characters.
        std::vector<WString> texts;
        for (const EditLine& line : layout.lines()) {
            // end - start is the line's unit count; a line's end stops before its CR LF, so
            // "one\r\ntwo" shows as "one" and "two".
            texts.push_back(layout.display().substr(line.start, line.end - line.start));
        }
        return texts;
    }

    // Members are initialized in declaration order, so the device exists before the font is made
    // and logs into it.
    TempDevice device;
    Font font = get_font(FontDesc(u"Tahoma", 10, 1));
};

// Whether an installed face has the character: a machine without the font
// packages still runs, but cannot show it.
bool installed_face_has(char32_t code_point) {
    // find returns a negative index when no face in the fallback list has the code point.
    return FallbackList(FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

// GTEST_SKIP returns from the enclosing function, so this macro skips the test only when used
// directly in a test body.
#define SKIP_WITHOUT_FACE_FOR(code_point)                                          \
    if (!installed_face_has(code_point)) {                                         \
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(code_point); \
    }

// Shin, lamed, vav, final mem: a Hebrew word typed from right to left.
constexpr const char16_t* kShalom = u"\u05E9\u05DC\u05D5\u05DD";
// The width of the first letter alone gives the caret's offset inside the word once that letter is
// typed.
constexpr const char16_t* kShin = u"\u05E9";

// Units are a(0) CR(1) LF(2) b(3) high(4) low(5) c(6), size 7: CR LF and the pair are each one
// step, and a position inside one snaps back to its start.
TEST(EditStepTest, LineBreaksAndSurrogatePairsAreOneStep) {
    const WString text = u"a\r\nb\U0001F600c";  // a CR LF b HIGH LOW c
    struct Case {
        const char* name;
        size_t from;
        // forward and back are the positions one step away; snap is the position moved out of a
        // break or pair, clamped to the text's size.
        size_t forward, back, snap;
    };
    const Case cases[] = {
        {"start", 0, 1, 0, 0},
        {"before the break", 1, 3, 0, 1},
        {"inside the break", 2, 3, 1, 1},
        {"after the break", 3, 4, 1, 3},
        {"before the pair", 4, 6, 3, 4},
        {"inside the pair", 5, 6, 4, 4},
        {"after the pair", 6, 7, 4, 6},
        {"end", 7, 7, 6, 7},
        {"past the end", 12, 7, 6, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(edit_step_forward(text, c.from), c.forward) << c.name;
        EXPECT_EQ(edit_step_back(text, c.from), c.back) << c.name;
        EXPECT_EQ(edit_snap(text, c.from), c.snap) << c.name;
    }
}

TEST_F(EditLayoutTest, MultiLineTextBreaksAtLineBreaksAndWrapsAtBlanks) {
    // Wide enough that no case here wraps, so only line breaks part lines.
    const int wide = 1000;
    struct Case {
        const char* name;
        WString text;
        int width;
        std::vector<WString> lines;
    };
    const Case cases[] = {
        {"empty", u"", wide, {u""}},
        {"line breaks", u"one\r\ntwo", wide, {u"one", u"two"}},
        {"break at the end leaves an empty line", u"one\r\n", wide, {u"one", u""}},
        {"empty lines between", u"a\r\n\r\nb", wide, {u"a", u"", u"b"}},
        {"lone line feed is no break", u"a\nb", wide, {u"a\nb"}},
        {"wrap after the last blank that fits",
         u"aaa bbb ccc",
         width_of(u"aaa bbb c"),
         {u"aaa bbb ", u"ccc"}},
        {"blanks at the wrap hang on their line",
         u"aaa   bbb",
         width_of(u"aaa "),
         {u"aaa   ", u"bbb"}},
        {"a word longer than the line is cut", u"abcdabcd", width_of(u"abcd"), {u"abcd", u"abcd"}},
        {"at least one unit a line", u"ab", 0, {u"a", u"b"}},
        {"surrogate pair is never cut", u"\U0001F600b", 0, {u"\U0001F600", u"b"}},
    };
    for (const Case& c : cases) {
        EditLayout layout;
        layout.lay_out(c.text, 0, font, EditLines::multi, c.width);
        EXPECT_EQ(shown(layout), c.lines) << c.name;
        // Every layout, the empty one too, takes its line height from the font's height for an
        // empty string.
        EXPECT_EQ(layout.line_height(), font.measure(u"", -1, nullptr).height) << c.name;
    }
}

TEST_F(EditLayoutTest, SingleLineTextIsOneLineWhateverItHolds) {
    EditLayout layout;
    // A width of 1 would wrap a multi-line layout at every unit; single mode ignores it and keeps
    // the CR LF inside the line.
    layout.lay_out(u"aaa bbb\r\nccc", 0, font, EditLines::single, 1);
    ASSERT_EQ(layout.lines().size(), 1u);
    // The one line covers all 12 units, "aaa bbb" 7, CR LF 2 and "ccc" 3, and is not wrapped.
    EXPECT_EQ(layout.lines()[0], (EditLine{0, 12, 12, false}));
    EXPECT_EQ(layout.width(), width_of(u"aaa bbb\r\nccc"));
}

TEST_F(EditLayoutTest, MaskShowsEveryUnitButKeepsLineBreaksOfMultiLineText) {
    EditLayout layout;
    // The multi-line mask keeps CR LF as a break, giving "**" and "*"; single mode masks all 5
    // units, CR and LF too.
    layout.lay_out(u"ab\r\nc", u'*', font, EditLines::multi, 1000);
    EXPECT_EQ(shown(layout), (std::vector<WString>{u"**", u"*"}));
    layout.lay_out(u"ab\r\nc", u'*', font, EditLines::single, 1000);
    EXPECT_EQ(layout.display(), u"*****");
    EXPECT_EQ(layout.width(), width_of(u"*****"));
}

TEST_F(EditLayoutTest, CaretPositionsMapToLinesAndBack) {
    // "aaa bbb " wraps before "ccc"; then a line break and "dd".
    const WString text = u"aaa bbb ccc\r\ndd";
    EditLayout layout;
    layout.lay_out(text, 0, font, EditLines::multi, width_of(u"aaa bbb c"));
    ASSERT_EQ(layout.lines().size(), 3u);
    EXPECT_TRUE(layout.lines()[0].wrapped);
    EXPECT_FALSE(layout.lines()[1].wrapped);

    EXPECT_EQ(layout.line_of(0), 0u);
    EXPECT_EQ(layout.line_of(7), 0u);
    EXPECT_EQ(layout.line_of(8), 1u) << "a wrapped line's start is on it";
    EXPECT_EQ(layout.line_of(11), 1u) << "before the line break";
    EXPECT_EQ(layout.line_of(13), 2u);
    EXPECT_EQ(layout.line_of(15), 2u);

    EXPECT_EQ(layout.line_last(0), 7u) << "before the blank the line wraps after";
    EXPECT_EQ(layout.line_last(1), 11u);
    EXPECT_EQ(layout.line_last(2), 15u);

    EXPECT_EQ(layout.x_of(8), 0);
    EXPECT_EQ(layout.x_of(10), width_of(u"cc"));
    EXPECT_EQ(layout.line_width(1), width_of(u"ccc"));

    struct Case {
        const char* name;
        size_t line;
        int x;
        size_t want;
    };
    // The taps sit a third of a letter from either edge, so the nearer edge decides: with a = 6, x
    // = 2 gives 0 and x = 4 gives 1.
    const int a = width_of(u"a");
    const Case cases[] = {
        {"left of the line", 0, -50, 0},     {"nearer the first unit's end", 0, a - a / 3, 1},
        {"nearer the start", 0, a / 3, 0},   {"past a wrapped line stays on it", 0, 5000, 7},
        {"past a broken line", 1, 5000, 11}, {"past the last line", 2, 5000, 15},
        {"line past the last", 9, 0, 13},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.index_at(c.line, c.x), c.want) << c.name;
    }
}

// In a right-to-left run the caret after a character stands at its left
// edge, which is where the next character typed goes; text that runs left
// to right keeps its caret at the right edge of each character.
TEST_F(EditLayoutTest, CaretStandsAtTheFarEdgeOfTheCharacterItFollows) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    // Units 0 to 2 are "ab ", then the Hebrew word at 3 to 6; the word is drawn right of "ab ", so
    // after its last letter the caret is back at ab.
    const WString latin_then_hebrew = WString(u"ab ") + kShalom;
    const int word = width_of(kShalom);
    const int shin = width_of(kShin);
    const int ab = width_of(u"ab ");
    struct Case {
        const char* name;
        WString text;
        size_t index;
        int x;
    };
    const Case cases[] = {
        {"before a Hebrew word: at its right end", kShalom, 0, word},
        {"after its first letter: left of that letter", kShalom, 1, word - shin},
        {"after its last letter: at the word's left end", kShalom, 4, 0},
        {"after the blank before it", latin_then_hebrew, 3, ab},
        {"after its first letter behind Latin", latin_then_hebrew, 4, ab + word - shin},
        {"after its last letter behind Latin", latin_then_hebrew, 7, ab},
        {"Latin as before", u"abc", 2, width_of(u"ab")},
    };
    for (const Case& c : cases) {
        EditLayout layout;
        layout.lay_out(c.text, 0, font, EditLines::single, 1000);
        EXPECT_EQ(layout.x_of(c.index), c.x) << c.name;
        // The layout's width stays the measured width of the whole text, whatever the direction.
        EXPECT_EQ(layout.width(), width_of(c.text)) << c.name;
    }
}

// A tap finds the caret position nearest to it as the line is drawn: on a
// Hebrew letter, the side of the letter the tap is nearer to.
TEST_F(EditLayoutTest, ATapOnARightToLeftLetterPutsTheCaretBesideIt) {
    SKIP_WITHOUT_FACE_FOR(U'\u05E9');
    EditLayout layout;
    layout.lay_out(kShalom, 0, font, EditLines::single, 1000);
    const int word = width_of(kShalom);
    const int shin = width_of(kShin);
    struct Case {
        const char* name;
        int x;
        size_t want;
    };
    const Case cases[] = {
        {"right of the word", word + 10, 0},
        {"on the right of the first letter", word - 1, 0},
        {"on the left of the first letter", word - shin + 1, 1},
        {"on the left end of the word", 1, 4},
        {"left of the word", -10, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout.index_at(0, c.x), c.want) << c.name;
    }
}

// Lines break only between clusters, and text written without blanks
// breaks beside its ideographs, but never before a closing mark.
TEST_F(EditLayoutTest, WrappingKeepsClustersWholeAndBreaksTextWithoutBlanks) {
    SKIP_WITHOUT_FACE_FOR(U'\u65E5');
    const WString han = u"\u65E5\u672C\u8A9E";  // three ideographs
    const WString rare = u"\U00020B9F";         // an ideograph outside the basic plane
    struct Case {
        const char* name;
        WString text;
        int width;
        std::vector<WString> lines;
    };
    const Case cases[] = {
        {"a base with its marks", u"e\u0301\u0323e\u0301", 0, {u"e\u0301\u0323", u"e\u0301"}},
        {"an emoji with a skin tone",
         u"\U0001F44D\U0001F3FD\U0001F44D\U0001F3FD",
         0,
         {u"\U0001F44D\U0001F3FD", u"\U0001F44D\U0001F3FD"}},
        {"ideographs fill the line after a word",
         u"ok " + han + han,
         width_of(u"ok " + han + u"\u65E5"),
         {u"ok " + han + u"\u65E5", u"\u672C\u8A9E"}},
        {"a closing mark never starts a line",
         han + u"\u3002" + han,
         width_of(han),
         {u"\u65E5\u672C", u"\u8A9E\u3002\u65E5", u"\u672C\u8A9E"}},
        {"ideographs of two units",
         u"ok " + rare + rare + rare,
         width_of(u"ok " + rare + rare),
         {u"ok " + rare + rare, rare}},
    };
    for (const Case& c : cases) {
        EditLayout layout;
        layout.lay_out(c.text, 0, font, EditLines::multi, c.width);
        EXPECT_EQ(shown(layout), c.lines) << c.name;
        // With a width of 0 each line holds one cluster and is wider than the width, so only
        // positive widths are checked.
        for (size_t line = 0; c.width > 0 && line < layout.lines().size(); ++line) {
            EXPECT_LE(layout.line_width(line), c.width) << c.name << ", line " << line;
        }
    }
}

}  // namespace

}  // namespace foundation
