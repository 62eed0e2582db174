/*
 * Tests Font, the shared handle that get_font returns from a cache of FontReps keyed by exact
 * FontDesc, and how fonts measure and draw. measure gives a line's size and cumulative extents per
 * code unit, and ink_overhang gives how far slanted ink passes that width. draw_text draws into a
 * Canvas through the process-wide scratch surface seen in text_scratch_size, staying within both
 * the rectangle and the clip. It handles alignment, ellipsis and underline. Most checks fill a
 * surface, draw on it, and use changes to find the box around every pixel that differs.
 */
#include "framework/foundation/fonts/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FontRep.h"
#include "framework/foundation/fonts/TextPainter.h"
#include "framework/foundation/fonts/TextScratch.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestSurfaces.h"

namespace foundation {

namespace {

// Colours are passed with red in the low byte, as ColourIsRedInTheLowByte checks.
constexpr uint32_t kBlack = 0x000000;
constexpr uint16_t kWhite = 0xFFDF;  // white without the solid bit

// Fonts log as they are made; a device of their own keeps that out of the
// user's device.
class FontTest : public ::testing::Test {
protected:
    TempDevice device;
};

// Returns a new surface with every pixel set to the given value.
std::unique_ptr<platform::Surface> filled(int width, int height, uint16_t pixel) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        std::fill(surface->row(y), surface->row(y) + width, pixel);
    }
    return surface;
}

// The smallest rectangle holding every pixel that differs from before;
// empty (right <= left) when none does.
struct Box {
    // The start values lie beyond any test surface, so the first changed pixel sets all four
    // edges. right and bottom are exclusive.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int changed = 0;
    bool empty() const { return changed == 0; }
    int width() const { return right - left; }
};

Box changes(const std::vector<uint16_t>& before, const platform::Surface& after) {
    Box box;
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            // before holds the pixels row by row, so (x, y) is found at y * width + x.
            if (after.row(y)[x] != before[static_cast<size_t>(y * after.width + x)]) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
                ++box.changed;
            }
        }
    }
    return box;
}

// Draws on a white surface and returns where ink went.
Box ink_of(const Font& font, WStringView text, Size surface_size, Point position, Size size,
           HAlign halign, VAlign valign, TextEllipsis ellipsis = TextEllipsis::none) {
    // The white surface lets any black ink show up as a change.
    auto surface = filled(surface_size.width, surface_size.height, kWhite);
    const std::vector<uint16_t> before = pixels_of(*surface);
    font.draw_text(Canvas(surface.get()), kBlack, text, position, size, halign, valign, ellipsis);
    return changes(before, *surface);
}

// Tahoma at the given size and scale 1.
Font tahoma(int size) {
    return get_font(FontDesc(u"Tahoma", size, 1));
}

}  // namespace

TEST_F(FontTest, CacheSharesOneFontPerDescription) {
    const Font first = tahoma(11);
    const Font again = tahoma(11);
    EXPECT_TRUE(first == again);
    // Fonts with the same description share one FontRep, so both handles point at the same object.
    EXPECT_EQ(&first.rep(), &again.rep());
    EXPECT_EQ(first.desc(), FontDesc(u"Tahoma", 11, 1));
    // The cache key keeps the exact face text, so a lower-case name makes a separate font. A
    // different scale does too.
    const Font lower = get_font(FontDesc(u"tahoma", 11, 1));
    EXPECT_FALSE(lower == first);
    EXPECT_EQ(lower.desc().face, u"tahoma");
    EXPECT_TRUE(lower == get_font(FontDesc(u"tahoma", 11, 1)));
    EXPECT_FALSE(tahoma(11) == get_font(FontDesc(u"Tahoma", 11, 2)));
}

TEST_F(FontTest, ReleasingUnusedFontsKeepsTheOnesInUse) {
    // Releasing first leaves only fonts held elsewhere, so before is a stable base.
    release_unused_fonts();
    const size_t before = font_cache_size();
    auto first = std::make_unique<Font>(get_font(FontDesc(u"DejaVu Sans", 17, 3)));
    const Size measured = first->measure(u"Kept", -1, nullptr);
    ASSERT_GT(measured.width, 0);
    const Font copy = *first;
    first.reset();
    get_font(FontDesc(u"DejaVu Sans", 18, 3));
    // A font no one holds stays until the release, for the next request.
    EXPECT_EQ(font_cache_size(), before + 2);
    EXPECT_TRUE(get_font(FontDesc(u"DejaVu Sans", 18, 3)) ==
                get_font(FontDesc(u"DejaVu Sans", 18, 3)));
    release_unused_fonts();
    // The copy keeps its font, still the cached one for its description.
    EXPECT_EQ(font_cache_size(), before + 1);
    EXPECT_EQ(copy.measure(u"Kept", -1, nullptr), measured);
    EXPECT_TRUE(copy == get_font(FontDesc(u"DejaVu Sans", 17, 3)));
    EXPECT_EQ(font_cache_size(), before + 1);
    // A released description is made again.
    const Font again = get_font(FontDesc(u"DejaVu Sans", 18, 3));
    EXPECT_EQ(font_cache_size(), before + 2);
    EXPECT_TRUE(again.rep().has_face());
}

TEST_F(FontTest, FontsWithoutAFaceMeasureNothing) {
    const Font fonts[] = {Font(), tahoma(0)};
    for (const Font& font : fonts) {
        std::vector<int> extents;
        // A font without a face gives size 0 and one extent of 0 for each code unit.
        EXPECT_EQ(font.measure(u"abc", -1, &extents), (Size{0, 0}));
        EXPECT_EQ(extents, (std::vector<int>{0, 0, 0}));
        EXPECT_TRUE(
            ink_of(font, u"abc", {30, 20}, {0, 0}, {30, 20}, HAlign::left, VAlign::top).empty());
    }
}

TEST_F(FontTest, MeasureGivesCumulativeExtentsPerCodeUnit) {
    const Font font = tahoma(10);
    const int height = font.rep().height();
    std::vector<int> untouched{7, 8};
    // Empty text still has the font's height. The extents vector is left as it was rather than
    // cleared.
    EXPECT_EQ(font.measure(u"", -1, &untouched), (Size{0, height}));
    EXPECT_EQ(untouched, (std::vector<int>{7, 8}));

    const WString text = u"Hello, wide world";
    std::vector<int> extents;
    const Size size = font.measure(text, -1, &extents);
    EXPECT_EQ(size.height, height);
    ASSERT_EQ(extents.size(), text.size());
    EXPECT_EQ(extents.back(), size.width);
    EXPECT_GT(extents[0], 0);
    for (size_t i = 1; i < extents.size(); ++i) {
        EXPECT_GT(extents[i], extents[i - 1]) << i;
        // extents[i - 1] is the width of the first i code units; for example, extents[0] is the
        // width of "H".
        EXPECT_EQ(font.measure(text.substr(0, i), -1, nullptr).width, extents[i - 1]) << i;
    }
    std::vector<int> limited;
    // Here a limit of 20 gives the same size and extents as -1.
    EXPECT_EQ(font.measure(text, 20, &limited), size);
    EXPECT_EQ(limited, extents);
}

TEST_F(FontTest, SurrogatePairUnitsShareTheirExtent) {
    const Font font = tahoma(10);
    const WString text = u"a\U0001F600b";
    // The vector starts with 6 entries and is resized to the text's 4 code units.
    std::vector<int> extents{1, 2, 3, 4, 5, 6};
    const Size size = font.measure(text, -1, &extents);
    ASSERT_EQ(extents.size(), 4u);
    // Both units of the surrogate pair hold the extent reached after the whole pair.
    EXPECT_EQ(extents[1], extents[2]);
    EXPECT_GE(extents[1], extents[0]);
    EXPECT_GT(extents[3], extents[2]);
    EXPECT_EQ(extents[3], size.width);
}

// How far a line's ink leans past its advances: a slanted last glyph does,
// an upright line does not, and drawing puts no ink beyond what is reported.
TEST_F(FontTest, InkOverhangIsWhatASlantedLastGlyphLeansPastTheWidth) {
    FontDesc slanted(u"Tahoma", 20, 1);
    slanted.italic = true;
    const struct {
        const char* name;
        Font font;
        WString text;
        bool leans;
    } cases[] = {
        {"an italic line", get_font(slanted), u"bistro", true},
        {"an upright line", tahoma(20), u"bistro", false},
        {"an empty line", get_font(slanted), u"", false},
        {"a font without a face", Font(), u"bistro", false},
    };
    for (const auto& c : cases) {
        const int width = c.font.measure(c.text, -1, nullptr).width;
        const int overhang = c.font.ink_overhang(c.text);
        const Box ink =
            ink_of(c.font, c.text, {400, 60}, {0, 0}, {400, 60}, HAlign::left, VAlign::top);
        if (c.leans) {
            EXPECT_GT(overhang, 0) << c.name;
            // An italic line's ink passes its measured width.
            EXPECT_GT(ink.right, width) << c.name;
        } else {
            EXPECT_EQ(overhang, 0) << c.name;
        }
        if (!ink.empty()) {
            // No ink ever lies beyond width + overhang.
            EXPECT_LE(ink.right, width + overhang) << c.name;
        }
    }
}

TEST_F(FontTest, NothingToDrawTouchesNothing) {
    struct Case {
        const char* name;
        WString text;
        Point clip_bottom_right;
        Point position;
        Size size;
    };
    const Case cases[] = {
        {"empty text", u"", {40, 20}, {0, 0}, {40, 20}},
        {"rectangle right of the clip", u"text", {20, 20}, {20, 0}, {400, 300}},
        {"rectangle above the surface", u"text", {40, 20}, {0, -300}, {400, 300}},
        {"zero width", u"text", {40, 20}, {0, 0}, {0, 300}},
    };
    for (const Case& c : cases) {
        auto surface = patterned(40, 20);
        const std::vector<uint16_t> before = pixels_of(*surface);
        const Size scratch = text_scratch_size();
        const Canvas canvas(surface.get(), {0, 0}, c.clip_bottom_right);
        // Each case returns 0 and changes neither the pixels nor the scratch size. This shows it
        // gives up before the scratch surface is sized.
        EXPECT_EQ(tahoma(10).draw_text(canvas, kBlack, c.text, c.position, c.size, HAlign::left,
                                       VAlign::top, TextEllipsis::none),
                  0)
            << c.name;
        EXPECT_EQ(pixels_of(*surface), before) << c.name;
        EXPECT_EQ(text_scratch_size(), scratch) << c.name;
    }
    // A default Canvas has nothing to draw into, so drawing returns 0.
    EXPECT_EQ(tahoma(10).draw_text(Canvas(), kBlack, u"text", {0, 0}, {40, 20}, HAlign::left,
                                   VAlign::top, TextEllipsis::none),
              0);
}

TEST_F(FontTest, DrawingStaysInItsRectangleAndClipAndFlagsWhatItChanged) {
    struct Case {
        const char* name;
        Point clip_top_left, clip_bottom_right;
        Point position;
        Size size;
    };
    const Case cases[] = {
        {"inside", {0, 0}, {80, 40}, {5, 6}, {60, 20}},
        {"rectangle starts off the surface", {0, 0}, {80, 40}, {-7, -4}, {50, 20}},
        {"rectangle runs off the surface", {0, 0}, {80, 40}, {50, 30}, {60, 20}},
        {"narrow clip", {12, 9}, {30, 18}, {5, 6}, {60, 20}},
        {"rectangle smaller than the text", {0, 0}, {80, 40}, {20, 10}, {15, 6}},
    };
    // A big text first leaves a large scratch surface full of its pixels;
    // the texts after it must not copy back more than their own rectangle.
    auto big = filled(200, 60, 0x001F);
    // This leaves the scratch surface large and full of white pixels, which a later draw must not
    // copy back outside its own rectangle.
    tahoma(30).draw_text(Canvas(big.get()), 0x00FFFFFF, u"WWWWWWWWWWWWWWW", {0, 0}, {200, 60},
                         HAlign::left, VAlign::top, TextEllipsis::none);
    for (const Case& c : cases) {
        auto surface = patterned(80, 40);
        const std::vector<uint16_t> before = pixels_of(*surface);
        const Canvas canvas(surface.get(), c.clip_top_left, c.clip_bottom_right);
        tahoma(12).draw_text(canvas, kBlack, u"Mixed text 123 gjpq", c.position, c.size,
                             HAlign::left, VAlign::vcenter, TextEllipsis::none);
        // The allowed area is where the surface, the clip and the rectangle overlap. For "narrow
        // clip" that runs from x = max(0,12,5) = 12 to min(80,30,65) = 30, and from y = 9 to 18.
        const int left = std::max({0, c.clip_top_left.x, c.position.x});
        const int top = std::max({0, c.clip_top_left.y, c.position.y});
        const int right = std::min({80, c.clip_bottom_right.x, c.position.x + c.size.width});
        const int bottom = std::min({40, c.clip_bottom_right.y, c.position.y + c.size.height});
        int changed = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 80; ++x) {
                const uint16_t was = before[static_cast<size_t>(y * 80 + x)];
                const uint16_t now = surface->row(y)[x];
                if (now == was) {
                    continue;
                }
                ++changed;
                EXPECT_TRUE(x >= left && x < right && y >= top && y < bottom)
                    << c.name << " at " << x << "," << y;
                // Every pixel the text changes has the solid bit set.
                EXPECT_TRUE(is_solid(now)) << c.name << " at " << x << "," << y;
            }
        }
        // Each case must draw something, so an empty draw cannot pass the bounds checks.
        EXPECT_GT(changed, 0) << c.name;
    }
}

TEST_F(FontTest, ColourIsRedInTheLowByte) {
    struct Case {
        const char* name;
        uint32_t colour;
        uint16_t want;
    };
    const Case cases[] = {
        {"red", 0x000000FF, 0xF800 | kSolidBit},
        {"green", 0x0000FF00, 0x07E0},
        {"blue", 0x00FF0000, 0x001F | kSolidBit},
    };
    const Font font = get_font(FontDesc(u"DejaVu Sans", 30, 1));
    for (const Case& c : cases) {
        auto surface = filled(60, 50, 0x0000);
        font.draw_text(Canvas(surface.get()), c.colour, u"M", {0, 0}, {60, 50}, HAlign::center,
                       VAlign::vcenter, TextEllipsis::none);
        const std::vector<uint16_t> pixels = pixels_of(*surface);
        // The full colour appears in at least one pixel.
        EXPECT_NE(std::find(pixels.begin(), pixels.end(), c.want), pixels.end()) << c.name;
        for (const uint16_t p : pixels) {
            // No pixel carries bits outside the wanted colour and kSolidBit, so no other channel
            // leaks in.
            EXPECT_EQ(p & ~(c.want | kSolidBit), 0) << c.name;
        }
    }
}

TEST_F(FontTest, AlignmentMovesTheLine) {
    const Font font = tahoma(10);
    const Size area{120, 40};
    const int width = font.measure(u"Hi", -1, nullptr).width;
    const int height = font.rep().height();
    const Box left = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::left, VAlign::top);
    const Box centre = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::center, VAlign::top);
    const Box right = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::right, VAlign::top);
    const Box justify = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::justify, VAlign::top);
    const Box middle = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::left, VAlign::vcenter);
    const Box bottom = ink_of(font, u"Hi", area, {0, 0}, area, HAlign::left, VAlign::bottom);
    ASSERT_FALSE(left.empty());
    // Centring shifts the ink by (120 - width) / 2 and right alignment by 120 - width. Justify on
    // a single line stays at the left.
    EXPECT_EQ(centre.left - left.left, (area.width - width) / 2);
    EXPECT_EQ(right.left - left.left, area.width - width);
    EXPECT_EQ(justify.left, left.left);
    // vcenter shifts the line down by (40 - height) / 2 and bottom by 40 - height, using the
    // font's cell height.
    EXPECT_EQ(middle.top - left.top, (area.height - height) / 2);
    EXPECT_EQ(bottom.top - left.top, area.height - height);
    // The same count of changed pixels shows the line was moved, not drawn differently.
    EXPECT_EQ(centre.changed, left.changed);
}

TEST_F(FontTest, EllipsisShortensALongLineToFit) {
    const Font font = tahoma(10);
    const WString text = u"A line that is much too long for its small rectangle";
    const int width = font.measure(text, -1, nullptr).width;
    const Size area{70, 20};
    ASSERT_GT(width, area.width);

    TextPainter painter(font.rep(), kBlack);
    // shorten returns how many code units are kept, the mark added after them and the total width.
    const TextPainter::Shortened line = painter.shorten(text, area.width);
    const int shortened = line.width;
    EXPECT_LE(shortened, area.width);
    // The width is the kept prefix plus the mark, and it must fit the 70-pixel area.
    EXPECT_EQ(shortened, painter.width_of(WStringView(text).substr(0, line.kept)) +
                             painter.width_of(line.mark));
    EXPECT_TRUE(line.mark == u"\u2026" || line.mark == u"...");
    EXPECT_EQ(WStringView(text).substr(0, line.kept).substr(0, 6), u"A line");

    // Right-aligned, the shortened line ends inside the rectangle; the cut
    // one would start far to its left.
    const Box cut = ink_of(font, text, {200, 20}, {100, 0}, area, HAlign::right, VAlign::top);
    const Box fitted = ink_of(font, text, {200, 20}, {100, 0}, area, HAlign::right, VAlign::top,
                              TextEllipsis::end);
    // Without an ellipsis, the too-wide line is right-aligned past the rectangle's left edge and
    // clipped to start at x = 100.
    EXPECT_EQ(cut.left, 100);
    EXPECT_GT(fitted.left, 100);
    // The shortened line fits, so it starts inside the rectangle and ends by 100 + 70 = 170.
    EXPECT_LE(fitted.right, 170);
    // A line that fits is drawn as it is.
    const Box plain = ink_of(font, u"Short", {200, 20}, {0, 0}, area, HAlign::left, VAlign::top);
    const Box same = ink_of(font, u"Short", {200, 20}, {0, 0}, area, HAlign::left, VAlign::top,
                            TextEllipsis::end);
    // A line that already fits draws the same pixels with or without TextEllipsis::end.
    EXPECT_EQ(plain.changed, same.changed);
    EXPECT_EQ(plain.right, same.right);
}

TEST_F(FontTest, UnderlineAddsALineUnderTheText) {
    const Font plain = tahoma(12);
    FontDesc desc(u"Tahoma", 12, 1);
    desc.underline = true;
    const Font underlined = get_font(desc);
    const Box a = ink_of(plain, u"abc", {80, 30}, {0, 0}, {80, 30}, HAlign::left, VAlign::top);
    const Box b = ink_of(underlined, u"abc", {80, 30}, {0, 0}, {80, 30}, HAlign::left, VAlign::top);
    const int width = plain.measure(u"abc", -1, nullptr).width;
    // The underline adds at least one changed pixel per pixel of the text's width. It starts at x
    // = 0 and stays within the cell height.
    EXPECT_GE(b.changed, a.changed + width);
    EXPECT_EQ(b.left, 0);
    EXPECT_GE(b.width(), width);
    EXPECT_LE(b.bottom, underlined.rep().height());
}

TEST_F(FontTest, ScratchSurfaceIsReplacedOnlyWhenTooSmallAndGrowsToHoldBoth) {
    const Font font = tahoma(10);
    auto surface = filled(300, 300, kWhite);
    const Canvas canvas(surface.get());
    // The surface is the process's: earlier tests of the run may have grown
    // it already.
    const Size before = text_scratch_size();
    // Only the height grows here, by 7. The width is at least 10 so the test does not depend on
    // what earlier draws left behind.
    const Size taller{std::max(before.width, 10), before.height + 7};
    font.draw_text(canvas, kBlack, u"x", {0, 0}, taller, HAlign::left, VAlign::top,
                   TextEllipsis::none);
    EXPECT_EQ(text_scratch_size(), taller);
    font.draw_text(canvas, kBlack, u"x", {0, 0}, {8, taller.height - 3}, HAlign::left, VAlign::top,
                   TextEllipsis::none);
    // A smaller request fits the current surface, so the surface is kept.
    EXPECT_EQ(text_scratch_size(), taller);
    const Size wider{taller.width + 40, 5};
    font.draw_text(canvas, kBlack, u"x", {0, 0}, wider, HAlign::left, VAlign::top,
                   TextEllipsis::none);
    const Size both{wider.width, taller.height};
    // Growing the width keeps the larger earlier height, so the new size is the larger of each
    // side.
    EXPECT_EQ(text_scratch_size(), both);
    // Alternating shapes now fit the one surface.
    font.draw_text(canvas, kBlack, u"x", {0, 0}, taller, HAlign::left, VAlign::top,
                   TextEllipsis::none);
    // Once the surface holds both shapes, switching between them never replaces it.
    EXPECT_EQ(text_scratch_size(), both);
}

TEST_F(FontTest, PreparedGlyphsDrawWithoutAllocating) {
    const Font font = tahoma(12);
    auto surface = filled(200, 40, kWhite);
    const Canvas canvas(surface.get());
    const auto draw = [&](WStringView text) {
        // AllocationCounter counts heap allocations made while it is alive, so each draw reports
        // its own count.
        const AllocationCounter counter;
        font.draw_text(canvas, kBlack, text, {0, 0}, {200, 40}, HAlign::left, VAlign::top,
                       TextEllipsis::none);
        return counter.count();
    };
    // The first draw sizes the scratch surface, so later draws of the same area do not count that
    // allocation.
    draw(u"warm");  // the text scratch takes its size
    // Glyphs beyond Latin-1 are rendered on first use, as the control shows.
    EXPECT_GT(draw(u"\u03b1\u03b2\u03b3"), 0u);
    const WString text = u"\u0394\u03a9 \u00e9 \U0001F600";
    font.prepare_glyphs(text);
    // After prepare_glyphs every glyph of the text is ready, so drawing it or a prefix of it
    // allocates nothing.
    EXPECT_EQ(draw(text), 0u);
    EXPECT_EQ(draw(text.substr(0, 2)), 0u);
}

}  // namespace foundation
