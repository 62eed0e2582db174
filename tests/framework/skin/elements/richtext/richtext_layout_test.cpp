/*
 * Tests the layout helpers behind rich text: splitting a range into words, offsetting children
 * along a line by horizontal alignment, placing a block by vertical alignment, measuring the lines
 * that fit whole, and placing a child within a line's height. The last two tests cover the search
 * for the largest font size at which content fits. Each test runs a table of cases and names the
 * failing case in its message. The fit-search tests drive search_fitting_size through a callback
 * that answers whether content fits at a size and records each size asked, so the order of the
 * search can be compared.
 */
#include "framework/skin/elements/richtext/RichTextLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace skin {

namespace {

TEST(RichTextLayoutTest, SplitWordsKeepsTheBreakCharacterWithTheWordBeforeIt) {
    struct Case {
        const char* name;
        WString text;
        LineRange range;
        std::vector<LineRange> want;
    };
    // Ranges are {start, length} in positions of the whole text: "inside a longer text" starts at
    // 3 and yields {3,3} then {6,2}. A second blank in a row becomes a one-character word of its
    // own, and an empty range yields no words.
    const Case cases[] = {
        {"two words", u"ab cd", {0, 5}, {{0, 3}, {3, 2}}},
        {"trailing blank", u"ab ", {0, 3}, {{0, 3}}},
        {"no break character", u"abcd", {0, 4}, {{0, 4}}},
        {"empty range", u"ab", {1, 0}, {}},
        {"zero-width space and tab", u"a\u200Bb\tc", {0, 5}, {{0, 2}, {2, 2}, {4, 1}}},
        {"inside a longer text", u"xx ab cd yy", {3, 5}, {{3, 3}, {6, 2}}},
        {"two blanks make an empty-looking word", u"a  b", {0, 4}, {{0, 2}, {2, 1}, {3, 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(split_words(c.text, c.range), c.want) << c.name;
    }
}

TEST(RichTextLayoutTest, LineOffsetFollowsTheAlignment) {
    using H = HorizontalAlignment;
    struct Case {
        const char* name;
        LineSpread spread;
        int index;
        int want;
    };
    // Each spread reads as {alignment, available width, width used, child count, last line}.
    // Justify shares the spare width among the gaps: 100 - 40 = 60 over 2 gaps puts child 1 at 30
    // and child 2 at 60. With 100 - 90 = 10 over 3 gaps, each share is 3 and the remainder is
    // dropped. Center gives (100 - 41) / 2 = 29.
    const Case cases[] = {
        {"left", {H::LEFT, 100, 40, 3, false}, 2, 0},
        {"right", {H::RIGHT, 100, 40, 3, false}, 2, 60},
        {"center truncates", {H::CENTER, 100, 41, 3, false}, 1, 29},
        {"justify first child stays", {H::JUSTIFY, 100, 40, 3, false}, 0, 0},
        {"justify middle child", {H::JUSTIFY, 100, 40, 3, false}, 1, 30},
        {"justify last child at the right edge", {H::JUSTIFY, 100, 40, 3, false}, 2, 60},
        {"justify truncates each share", {H::JUSTIFY, 100, 90, 4, false}, 1, 3},
        {"justify leaves the last line", {H::JUSTIFY, 100, 40, 3, true}, 2, 0},
        {"justify leaves a lone child", {H::JUSTIFY, 100, 40, 1, false}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(line_offset(c.spread, c.index), c.want) << c.name;
    }
}

TEST(RichTextLayoutTest, BlockTopNeedsAtLeastOnePixelOfRoom) {
    using V = VerticalAlignment;
    struct Case {
        const char* name;
        V valign;
        int available, total, want;
    };
    // The spare room is available minus total: centring in 59 gives 29 and centring in 1 gives 0.
    // A block taller than the room starts at 0, never above it.
    const Case cases[] = {
        {"top", V::TOP, 100, 40, 0},
        {"vcenter", V::VCENTER, 100, 41, 29},
        {"vcenter of one pixel is none", V::VCENTER, 100, 99, 0},
        {"bottom", V::BOTTOM, 100, 40, 60},
        {"bottom of an overflowing block", V::BOTTOM, 100, 140, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(block_top(c.valign, c.available, c.total), c.want) << c.name;
    }
}

TEST(RichTextLayoutTest, WholeLinesHeightLeavesOutTheLineTheElementCuts) {
    // The third field is each line's height, so the heights 20, 20 and 30 add up to 70.
    const std::vector<RichTextLine> lines = {{0, 1, 20, 0}, {1, 2, 20, 0}, {2, 3, 30, 0}};
    struct Case {
        const char* name;
        int available, want;
    };
    // When every line fits, the whole available height comes back, not the 70 the lines take. Once
    // a line is cut, the height stops at the last whole line, so 69 gives 20 + 20 = 40. With no
    // lines the available height comes back unchanged.
    const Case cases[] = {
        {"every line fits: the whole height", 100, 100},
        {"exactly", 70, 70},
        {"the third line cut", 69, 40},
        {"the second line cut", 39, 20},
        {"not even the first", 19, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(whole_lines_height(lines, c.available), c.want) << c.name;
    }
    EXPECT_EQ(whole_lines_height({}, 50), 50) << "no lines";
}

TEST(RichTextLayoutTest, PlaceInLineFollowsTheVerticalAnchor) {
    struct Case {
        const char* name;
        LayoutMode anchor;
        int room, preferred;
        SpanInLine want;
    };
    // Centring 11 in 20 gives the offset (20 - 11) / 2 = 4, and the bottom anchor gives 9. A
    // stretched child takes the whole room, and with negative room its size is 0.
    const Case cases[] = {
        {"center", LayoutMode::CENTER, 20, 11, {4, 11}},
        {"bottom", LayoutMode::MAX_SIDE, 20, 11, {9, 11}},
        {"stretched", LayoutMode::BOTH_SIDE, 20, 11, {0, 20}},
        {"top", LayoutMode::MIN_SIDE, 20, 11, {0, 11}},
        {"no-size modes sit at the top", LayoutMode::CENTER_NO_SIZE, 20, 11, {0, 11}},
        {"stretched into no room", LayoutMode::BOTH_SIDE, -3, 11, {0, 0}},
    };
    for (const Case& c : cases) {
        const SpanInLine got = place_in_line(c.anchor, c.room, c.preferred);
        EXPECT_EQ(got.offset, c.want.offset) << c.name;
        EXPECT_EQ(got.size, c.want.size) << c.name;
    }
}

// The sizes the search lays out, with content that fits at every size up to
// fits_up_to.
struct Trace {
    int result{0};
    // Sizes in the order the callback was asked, repeats included.
    std::vector<int> tried;
};

Trace run_search(FitSearch search, int fits_up_to) {
    Trace trace;
    // The second argument says whether content fits at the base size. When it is true the base
    // comes back without any call, as in "fits at once".
    trace.result = search_fitting_size(search, search.base <= fits_up_to, [&](int size) {
        trace.tried.push_back(size);
        return size <= fits_up_to;
    });
    return trace;
}

TEST(RichTextLayoutTest, FitSearchHalvesItsStepFromTheBaseSize) {
    struct Case {
        const char* name;
        int fit_height;
        int fits_up_to;
        std::vector<int> want_tried;
        int want;
    };
    // A 14-point font with "fit_height" 8: the step starts at 6, then 3,
    // then 1.5 (each size truncated).
    const Case cases[] = {
        {"fits at once", 8, 14, {}, 14},
        {"fits up to 13", 8, 13, {8, 11, 12}, 12},
        {"fits up to 11", 8, 11, {8, 11, 12, 11}, 11},
        {"fits up to 10", 8, 10, {8, 11, 9}, 9},
        {"fits up to 8", 8, 8, {8, 11, 9, 8}, 8},
        {"does not fit even at 8", 8, 7, {8}, 8},
        {"floor at the base", 14, 3, {}, 14},
        {"floor above the base", 20, 3, {}, 14},
        {"fit_height 0 stops at the minimum size", 0, 0, {kMinimumFitSize}, kMinimumFitSize},
        {"negative fit_height too", -5, -10, {kMinimumFitSize}, kMinimumFitSize},
    };
    // In every case that tries a size, the last size tried is the result: with content fitting up
    // to 11, 12 fails and 11 is asked again. When even 8 fails the result is still the floor of 8.
    // A floor at or above the base of 14 returns 14 without trying anything.
    for (const Case& c : cases) {
        const Trace trace = run_search({14, c.fit_height}, c.fits_up_to);
        EXPECT_EQ(trace.tried, c.want_tried) << c.name;
        EXPECT_EQ(trace.result, c.want) << c.name;
    }
}

TEST(RichTextLayoutTest, FitSearchEndsWithinItsBoundsWhateverTheAnswers) {
    struct Case {
        const char* name;
        FitSearch search;
        bool (*fits)(int size, int round);
    };
    const Case cases[] = {
        {"never fits, huge font", {1000, 1}, [](int, int) { return false; }},
        {"alternating answers", {300, 2}, [](int, int round) { return round % 2 == 0; }},
        {"fits only at odd sizes", {97, 0}, [](int size, int) { return size % 2 == 1; }},
        {"contradicts itself",
         {64, 8},
         [](int size, int round) { return (size + round) % 3 == 0; }},
    };
    for (const Case& c : cases) {
        int rounds = 0;
        // Sizes are bounded below by fit_height or kMinimumFitSize, whichever is larger, and above
        // by the base.
        const int floor = std::max(c.search.fit_height, kMinimumFitSize);
        // Passing false forces a search, and these callbacks give answers that no single size
        // threshold explains, so only the bounds and the number of rounds are checked.
        const int result = search_fitting_size(c.search, false, [&](int size) {
            EXPECT_GE(size, floor) << c.name;
            EXPECT_LE(size, c.search.base) << c.name;
            return c.fits(size, rounds++);
        });
        EXPECT_GE(result, floor) << c.name;
        EXPECT_LE(result, c.search.base) << c.name;
        // The callback calls are bounded by twice the base: under 2000 for the 1000-point case.
        EXPECT_LT(rounds, 2 * c.search.base) << c.name;
    }
}

}  // namespace

}  // namespace skin
