/*
 * Checks Picture, a nine-patch view of a shared PictureSource. Points p0 to p3 split the source
 * into borders and a middle, draw stretches the picture to any size by keeping the borders and
 * tiling the middle, and shift zooms each source pixel. Sources are numbered so each drawn pixel
 * shows the column and row it was read from, and unwritten pixels keep a marker value. The tests
 * also cover make's point checks, default pictures and equality, make_picture, to_mask and
 * RenderSurface::render_picture.
 */
#include "framework/foundation/drawing/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// Marks pixels no draw wrote; no numbered source used here is wide or high enough to produce this
// value.
constexpr uint16_t kUntouched = 0xEEEE;

// A source whose pixel at (x, y) is (y << 8) | x, so every drawn pixel tells
// where it was read.
SharedPtr<PictureSource> numbered_source(int width, int height) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The low byte is the column and the high byte the row, so sources up to 256 by 256
            // stay distinct.
            surface->row(y)[x] = static_cast<uint16_t>(y << 8 | x);
        }
    }
    return std::make_shared<PictureSource>(u"numbers", std::move(surface));
}

std::unique_ptr<platform::Surface> blank(int width, int height) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] = kUntouched;
        }
    }
    return surface;
}

// Source columns read by one row of the destination, -1 where untouched.
std::vector<int> columns_of(const platform::Surface& surface, int y = 0) {
    std::vector<int> columns;
    for (int x = 0; x < surface.width; ++x) {
        const uint16_t pixel = surface.row(y)[x];
        columns.push_back(pixel == kUntouched ? -1 : pixel & 0xFF);
    }
    return columns;
}

// A picture 10 wide and 1 high split 0, 3, 7, 10 across; one tiled row.
Picture ten_wide(int x0 = 0, int x1 = 3, int x2 = 7, int x3 = 10) {
    // p0 and p1 lie on row 0 and p2 and p3 on row 1, so vertically the single row is all middle
    // and only the x values split.
    return *Picture::make(numbered_source(10, 1), {x0, 0}, {x1, 0}, {x2, 1}, {x3, 1});
}

std::vector<int> draw_row(const Picture& picture, int width, int canvas_width) {
    auto surface = blank(canvas_width, 1);
    picture.draw(Canvas(surface.get()), {0, 0}, {width, 1}, CopyOp());
    return columns_of(*surface);
}

// The columns the 0, 3, 7, 10 picture reads when drawn 20 wide.
const std::vector<int> kTwentyWide = {0, 1, 2, 3, 4, 5, 6, 3, 4, 5, 6, 3, 4, 5, 6, 3, 4, 7, 8, 9};

}  // namespace

TEST(Picture, NinePatchSegments) {
    struct Case {
        const char* name;
        Picture picture;
        int width;
        std::vector<int> want;
    };
    // When narrower than its own size, the picture keeps at least one middle pixel and gives the
    // rest to the borders. The start border takes the odd pixel, each border is capped at its own
    // width, and the end border is drawn from its far end. For example, 6 wide leaves 5, split 3
    // and 2, giving 0, 1, 2 | 3 | 8, 9. When wider, the middle is tiled from its first column: 20
    // wide tiles 14 columns of 3 to 6.
    const Case cases[] = {
        {"own size copied once", ten_wide(), 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"6 wide: borders 3 and 2, middle 1", ten_wide(), 6, {0, 1, 2, 3, 8, 9}},
        {"5 wide: borders 2 and 2, middle 1", ten_wide(), 5, {0, 1, 3, 8, 9}},
        {"20 wide: middle of 14 tiled", ten_wide(), 20, kTwentyWide},
        {"3 wide", ten_wide(), 3, {0, 3, 9}},
        {"2 wide", ten_wide(), 2, {0, 3}},
        {"1 wide: only the middle", ten_wide(), 1, {3}},
        {"short start border gives way", ten_wide(0, 1, 7, 10), 4, {0, 1, 8, 9}},
        {"long enough for both borders", ten_wide(0, 1, 7, 10), 6, {0, 1, 2, 7, 8, 9}},
        {"no start border", ten_wide(0, 0, 8, 10), 3, {0, 8, 9}},
        {"no borders: tiled", ten_wide(0, 0, 10, 10), 13, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2}},
        {"inner part of the source", ten_wide(2, 4, 6, 9), 8, {2, 3, 4, 5, 4, 6, 7, 8}},
    };
    for (const auto& c : cases) {
        std::vector<int> want = c.want;
        // Padding with -1 to the canvas width also checks that nothing was drawn past the asked
        // width.
        want.resize(24, -1);
        EXPECT_EQ(draw_row(c.picture, c.width, 24), want) << c.name;
    }
}

TEST(Picture, TilingPhaseUnderAClip) {
    struct Case {
        const char* name;
        int position, clip_left, clip_right;
    };
    const Case cases[] = {
        {"cut inside the start border", -2, 0, 24},
        {"cut into the middle", -5, 0, 24},
        {"cut past a whole tile", -9, 0, 24},
        {"cut into the end border", -18, 0, 24},
        {"overhang from the end border and middle", 0, 0, 12},
        {"overhang into the start border", 0, 0, 2},
        {"window in the middle", 0, 4, 8},
        {"window over the end", 3, 17, 21},
    };
    for (const auto& c : cases) {
        auto surface = blank(24, 1);
        Canvas canvas(surface.get());
        {
            ClipScope scope(canvas, {c.clip_left, 0}, {c.clip_right - c.clip_left, 1});
            // The picture is laid out from its own position, not from the clip or canvas edge, so
            // each visible column shows kTwentyWide at x - position.
            ten_wide().draw(canvas, {c.position, 0}, {20, 1}, CopyOp());
        }
        std::vector<int> want(24, -1);
        for (int x = std::max(0, c.clip_left); x < c.clip_right; ++x) {
            const int i = x - c.position;
            if (i >= 0 && i < 20) {
                want[x] = kTwentyWide[i];
            }
        }
        EXPECT_EQ(columns_of(*surface), want) << c.name;
    }
}

TEST(Picture, RowsFollowTheSameRulesAsColumns) {
    // 10 x 10 split 0, 3, 7, 10 both ways, drawn 20 x 20 from (-5, -5) into
    // 16 x 16: both axes start five pixels into the 20-long plan.
    const Picture picture =
        *Picture::make(numbered_source(10, 10), {0, 0}, {3, 3}, {7, 7}, {10, 10});
    auto surface = blank(16, 16);
    picture.draw(Canvas(surface.get()), {-5, -5}, {20, 20}, CopyOp());
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const uint16_t got = surface->row(y)[x];
            // Drawn from -5, canvas pixel x is plan index x + 5, which runs past the 20-long plan
            // at canvas 15.
            if (x + 5 >= 20 || y + 5 >= 20) {
                EXPECT_EQ(got, kUntouched) << x << "," << y;
            } else {
                // The row read follows the same plan as the column, so the high byte is the plan's
                // entry for y + 5.
                EXPECT_EQ(got, kTwentyWide[y + 5] << 8 | kTwentyWide[x + 5]) << x << "," << y;
            }
        }
    }
}

TEST(Picture, ShiftZooms) {
    // A 3 x 2 source at shift 1 is a 6 x 4 picture: each pixel drawn 2 x 2.
    const Picture zoomed = *Picture::make(numbered_source(3, 2), {0, 0}, {0, 0}, {6, 4}, {6, 4}, 1);
    auto surface = blank(8, 4);
    zoomed.draw(Canvas(surface.get()), {0, 0}, {8, 4}, CopyOp());
    for (int y = 0; y < 4; ++y) {
        const std::vector<int> want = {0, 0, 1, 1, 2, 2, 0, 0};
        EXPECT_EQ(columns_of(*surface, y), want) << y;
        EXPECT_EQ(surface->row(y)[0] >> 8, y / 2) << y;
    }

    // The 0, 3, 7, 10 picture magnified twice: points doubled, shift 1.
    const Picture doubled =
        *Picture::make(numbered_source(10, 1), {0, 0}, {6, 0}, {14, 2}, {20, 2}, 1);
    EXPECT_EQ(draw_row(doubled, 20, 20),
              (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}));
    // Drawn 24 wide, the picture has a 12-pixel middle over zoomed columns 6 to 13. That tiles
    // source columns 3 to 6 twice each: 3, 3, 4, 4, 5, 5, 6, 6, 3, 3, 4, 4.
    EXPECT_EQ(draw_row(doubled, 24, 24), (std::vector<int>{0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5,
                                                           6, 6, 3, 3, 4, 4, 7, 7, 8, 8, 9, 9}));
}

TEST(Picture, MakeChecksThePoints) {
    const auto source = numbered_source(10, 8);
    struct Case {
        const char* name;
        SharedPtr<PictureSource> source;
        Point p0, p1, p2, p3;
        int shift;
        bool ok;
    };
    // In these cases make succeeds only with a non-null source and points that do not decrease
    // from p0 to p3 on either axis. The middle must also be at least one pixel across and down, p0
    // must not be negative, and p3 must lie within the source size shifted left by shift. For
    // example, 10 x 8 at shift 1 allows up to 20 x 16, so a p3 of (20, 17) fails. Negative shifts
    // and a shift of 17 are refused.
    const Case cases[] = {
        {"whole source", source, {0, 0}, {0, 0}, {10, 8}, {10, 8}, 0, true},
        {"nine-patch", source, {0, 0}, {3, 2}, {7, 6}, {10, 8}, 0, true},
        {"inner rectangle", source, {2, 1}, {2, 1}, {5, 3}, {5, 3}, 0, true},
        {"magnified", source, {0, 0}, {6, 4}, {14, 12}, {40, 32}, 2, true},
        {"no source", nullptr, {0, 0}, {0, 0}, {10, 8}, {10, 8}, 0, false},
        {"empty middle across", source, {0, 0}, {5, 0}, {5, 8}, {10, 8}, 0, false},
        {"empty middle down", source, {0, 0}, {0, 4}, {10, 4}, {10, 8}, 0, false},
        {"all points equal", source, {0, 0}, {0, 0}, {0, 0}, {0, 0}, 0, false},
        {"start border reversed", source, {3, 0}, {1, 0}, {7, 8}, {10, 8}, 0, false},
        {"end border reversed", source, {0, 0}, {0, 0}, {9, 8}, {8, 8}, 0, false},
        {"middle reversed", source, {0, 0}, {7, 0}, {3, 8}, {10, 8}, 0, false},
        {"negative start", source, {-1, 0}, {0, 0}, {10, 8}, {10, 8}, 0, false},
        {"past the right edge", source, {0, 0}, {0, 0}, {10, 8}, {11, 8}, 0, false},
        {"past the bottom", source, {0, 0}, {0, 0}, {10, 9}, {10, 9}, 0, false},
        {"past the magnified edge", source, {0, 0}, {0, 0}, {20, 17}, {20, 17}, 1, false},
        {"negative shift", source, {0, 0}, {0, 0}, {5, 4}, {5, 4}, -1, false},
        {"shift too large", source, {0, 0}, {0, 0}, {10, 8}, {10, 8}, 17, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Picture::make(c.source, c.p0, c.p1, c.p2, c.p3, c.shift).has_value(), c.ok)
            << c.name;
    }
}

TEST(Picture, SourceDrawNeverReadsOutsideWhateverThePoints) {
    // Points that make could refuse, given to the source directly.
    const auto source = numbered_source(4, 4);
    struct Case {
        const char* name;
        Point p0, p1, p2, p3;
        int shift;
    };
    const Case cases[] = {
        {"empty middle", {0, 0}, {2, 0}, {2, 4}, {4, 4}, 0},
        {"beyond the source", {0, 0}, {0, 0}, {40, 4}, {40, 4}, 0},
        {"negative", {-8, 0}, {0, 0}, {4, 4}, {4, 4}, 0},
        {"huge shift", {0, 0}, {0, 0}, {4, 4}, {4, 4}, 40},
    };
    for (const auto& c : cases) {
        auto surface = blank(8, 8);
        // PictureSource::draw receives these points without make's checks and must still write
        // nothing; row 0 of the canvas is compared.
        source->draw(Canvas(surface.get()), {0, 0}, {8, 8}, c.p0, c.p1, c.p2, c.p3, false, c.shift,
                     CopyOp());
        EXPECT_EQ(columns_of(*surface), std::vector<int>(8, -1)) << c.name;
    }
}

TEST(Picture, DefaultPicture) {
    const Picture picture;
    EXPECT_EQ(picture.p0(), (Point{0, 0}));
    EXPECT_EQ(picture.p3(), (Point{0, 0}));
    EXPECT_EQ(picture.shift(), 0);
    EXPECT_FALSE(picture.flag());
    EXPECT_EQ(picture.source()->size(), (Size{1, 1}));
    EXPECT_TRUE(picture.source()->name().empty());
    // With all points at zero, drawing the shared 1 x 1 source writes no pixel.
    EXPECT_EQ(picture.source(), Picture().source()) << "one process-wide empty source";
    EXPECT_EQ(picture, Picture());

    auto surface = blank(4, 4);
    picture.draw(Canvas(surface.get()), {0, 0}, {4, 4}, CopyOp());
    EXPECT_EQ(columns_of(*surface), std::vector<int>(4, -1)) << "draws nothing";
}

TEST(Picture, Equality) {
    const auto source = numbered_source(10, 8);
    const Picture a = *Picture::make(source, {0, 0}, {1, 1}, {9, 7}, {10, 8});
    const Picture flagged = *Picture::make(source, {0, 0}, {1, 1}, {9, 7}, {10, 8}, 0, true);
    const Picture copy = a;
    EXPECT_EQ(copy, a);
    EXPECT_EQ(copy.source().use_count(), a.source().use_count());
    // Equality goes by the source object, the points and the shift, so a second source with
    // identical pixels still makes pictures unequal.
    EXPECT_EQ(flagged, a) << "the flag is not compared";
    EXPECT_FALSE(*Picture::make(source, {0, 0}, {2, 1}, {9, 7}, {10, 8}) == a);
    EXPECT_FALSE(*Picture::make(source, {0, 0}, {1, 1}, {9, 7}, {10, 8}, 1) == a);
    EXPECT_FALSE(*Picture::make(numbered_source(10, 8), {0, 0}, {1, 1}, {9, 7}, {10, 8}) == a)
        << "another source object";
}

TEST(Picture, MakePicture) {
    const Picture picture = make_picture(platform::create_surface(7, 5));
    EXPECT_EQ(picture.p0(), (Point{0, 0}));
    EXPECT_EQ(picture.p1(), (Point{0, 0}));
    EXPECT_EQ(picture.p2(), (Point{7, 5}));
    EXPECT_EQ(picture.p3(), (Point{7, 5}));
    EXPECT_EQ(picture.size(), (Size{7, 5}));
    EXPECT_TRUE(picture.source()->name().empty());
    EXPECT_FALSE(picture == Picture());

    // A null or 0 x 0 surface gives the default picture instead.
    EXPECT_EQ(make_picture(nullptr), Picture());
    EXPECT_EQ(make_picture(platform::create_surface(0, 0)), Picture());
}

TEST(Picture, ToMaskKeepsRedAndTheSolidBit) {
    auto surface = platform::create_surface(4, 1);
    const uint16_t pixels[4] = {0xF81F, 0xFFFF, 0x07C0, 0x1234};
    std::copy_n(pixels, 4, surface->row(0));
    const Picture picture = make_picture(std::move(surface));
    const Picture sharing = picture;
    // to_mask changes the shared source in place, so the copy sees the result. 0xF81F stays as it
    // is, while the other pixels keep their red field and the 0x0020 bit: 0x1234 gives 0x1000 |
    // 0x0020 = 0x1020, and 0x07C0 gives 0.
    picture.source()->to_mask();
    const uint16_t* row = sharing.source()->surface().row(0);
    EXPECT_EQ(std::vector<uint16_t>(row, row + 4),
              (std::vector<uint16_t>{0xF81F, 0xF820, 0x0000, 0x1020}));
}

TEST(Picture, RenderPicture) {
    // The inner 3 x 2 of a 10 x 8 source, from (2, 1).
    const Picture picture = *Picture::make(numbered_source(10, 8), {2, 1}, {2, 1}, {5, 3}, {5, 3});
    RenderSurface surface;
    surface.render_picture(picture);
    ASSERT_EQ(surface.surface_size(), (Size{3, 2}));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Surface pixel (x, y) is source pixel (x + 2, y + 1), offset by the picture's p0.
            EXPECT_EQ(surface.surface()->row(y)[x], (y + 1) << 8 | (x + 2)) << x << "," << y;
        }
    }
    // Rendering the default picture leaves the surface empty, replacing the earlier 3 x 2 result.
    surface.render_picture(Picture());
    EXPECT_TRUE(surface.is_empty());
}

}  // namespace foundation
