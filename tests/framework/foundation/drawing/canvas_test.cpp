/*
 * Tests Canvas clipping and filling on 16-bit surfaces. The clip starts as the whole surface, and
 * fill inks only the part of a rectangle inside both the clip and the surface. Filling hands a
 * FillOp spans of pixels and does nothing without a surface. fill_rect turns 8-bit RGB into 5-6-5
 * and ignores alpha. intersect_clip and ClipScope narrow the clip and collapse an empty result
 * onto its corner, and ClipScope puts the previous clip back when it ends.
 */
#include "framework/foundation/drawing/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

#include "framework/foundation/drawing/ClipScope.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"
#include "tests/support/TestSurfaces.h"

namespace foundation {

namespace {

// A nonzero value, so inked pixels stand out on a zeroed surface.
constexpr uint16_t kInk = 0x1234;

// The pixels expected after inking the rectangle [left, right) x [top, bottom)
// of a zero surface.
std::vector<uint16_t> inked(int width, int height, int left, int top, int right, int bottom) {
    std::vector<uint16_t> pixels(static_cast<size_t>(width * height), 0);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            pixels[static_cast<size_t>(y * width + x)] = kInk;
        }
    }
    return pixels;
}

}  // namespace

TEST(Canvas, WholeSurfaceClipAndSize) {
    auto surface = platform::create_surface(7, 3);
    const Canvas canvas(surface.get());
    EXPECT_EQ(canvas.clip_top_left(), (Point{0, 0}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{7, 3}));
    EXPECT_EQ(canvas.surface_size(), (Size{7, 3}));
    // A canvas built with no arguments reports a 0 x 0 surface.
    EXPECT_EQ(Canvas().surface_size(), (Size{0, 0}));
}

TEST(Canvas, FillIsClippedToClipAndSurface) {
    struct Case {
        const char* name;
        Point clip_top_left, clip_bottom_right;
        Point position;
        Size size;
        int left, top, right, bottom;  // what gets inked
    };
    // For example, "starts left of the clip" covers x -5 to 5, cut at 0 to give 0..5. With "past
    // the surface end", a clip of 99 still stops at the 12 x 4 surface, giving 9..12 by 2..4.
    const Case cases[] = {
        {"starts left of the clip", {0, 0}, {12, 4}, {-5, 1}, {10, 2}, 0, 1, 5, 3},
        {"inside", {0, 0}, {12, 4}, {3, 1}, {4, 2}, 3, 1, 7, 3},
        {"past the surface end", {0, 0}, {99, 99}, {9, 2}, {10, 10}, 9, 2, 12, 4},
        {"negative clip start", {-3, -3}, {12, 4}, {-2, -2}, {4, 4}, 0, 0, 2, 2},
        {"narrow clip", {2, 1}, {5, 3}, {0, 0}, {12, 4}, 2, 1, 5, 3},
        {"zero width", {0, 0}, {12, 4}, {1, 1}, {0, 2}, 0, 0, 0, 0},
        {"negative height", {0, 0}, {12, 4}, {1, 1}, {2, -2}, 0, 0, 0, 0},
        {"wholly outside", {0, 0}, {12, 4}, {12, 0}, {3, 3}, 0, 0, 0, 0},
        {"above the clip", {0, 2}, {12, 4}, {0, 0}, {3, 2}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        auto surface = platform::create_surface(12, 4);
        const Canvas canvas(surface.get(), c.clip_top_left, c.clip_bottom_right);
        canvas.fill(c.position, c.size, SolidFillOp(kInk));
        EXPECT_EQ(pixels_of(*surface), inked(12, 4, c.left, c.top, c.right, c.bottom)) << c.name;
    }
}

// Without a surface nothing is filled, not even through a clip that would
// let the rectangle through: the operation is never asked for a span.
TEST(Canvas, FillWithoutSurfaceDoesNothing) {
    struct CountingOp final : FillOp {
        void fill_span(uint16_t* first, uint16_t* end) const override {
            spans += 1;
            pixels += static_cast<int>(end - first);
        }
        mutable int spans{0};
        mutable int pixels{0};
    };
    // Three ways of building a canvas without a surface, all expected to behave alike.
    for (const Canvas& canvas : {Canvas(), Canvas(nullptr), Canvas(nullptr, {0, 0}, {4, 4})}) {
        const CountingOp op;
        canvas.fill({0, 0}, {4, 4}, op);
        canvas.fill({-2, -2}, {8, 8}, op);
        EXPECT_EQ(op.spans, 0);
        EXPECT_EQ(op.pixels, 0);
        // fill_rect on a surfaceless canvas also draws nothing.
        fill_rect(canvas, {0, 0}, {4, 4}, 255, 255, 255, 255);
        EXPECT_EQ(canvas.surface(), nullptr);
        EXPECT_EQ(canvas.surface_size(), (Size{0, 0}));
    }
    // The same op, given a surface, does fill: the count above means something.
    auto surface = platform::create_surface(4, 4);
    const CountingOp op;
    Canvas(surface.get()).fill({0, 0}, {4, 4}, op);
    // On a 4 x 4 surface the op gets one span per row: 4 spans, 16 pixels.
    EXPECT_EQ(op.spans, 4);
    EXPECT_EQ(op.pixels, 16);
}

TEST(Canvas, FillRectConvertsColours) {
    struct Case {
        const char* name;
        int red, green, blue, alpha;
        uint16_t want;
    };
    // Each channel keeps its top bits: 8 >> 3 = 1, 4 >> 2 = 1 and 8 >> 3 = 1 give 0x0800 | 0x0020
    // | 0x0001 = 0x0821, while 7, 3, 7 all shift to 0.
    const Case cases[] = {
        {"white, alpha ignored", 255, 255, 255, 0, 0xFFFF},
        {"low bits dropped", 8, 4, 8, 255, 0x0821},
        {"pure red", 255, 0, 0, 255, 0xF800},
        {"pure green", 0, 255, 0, 255, 0x07E0},
        {"pure blue", 0, 0, 255, 255, 0x001F},
        {"below one step", 7, 3, 7, 255, 0x0000},
    };
    for (const Case& c : cases) {
        auto surface = platform::create_surface(3, 2);
        const Canvas canvas(surface.get());
        fill_rect(canvas, {1, 0}, {1, 2}, c.red, c.green, c.blue, c.alpha);
        // Position (1, 0) with size (1, 2) inks column 1 of both rows.
        const std::vector<uint16_t> want{0, c.want, 0, 0, c.want, 0};
        EXPECT_EQ(pixels_of(*surface), want) << c.name;
    }
}

TEST(Canvas, IntersectClip) {
    struct Case {
        const char* name;
        Point top_left, bottom_right;
        Point want_top_left, want_bottom_right;
    };
    // An empty or inverted result collapses both corners onto the top-left, without moving it into
    // the surface: (10, 1) stays (10, 1) on an 8-wide surface.
    const Case cases[] = {
        {"inside", {1, 1}, {4, 3}, {1, 1}, {4, 3}},
        {"cut to the surface", {-2, -1}, {20, 20}, {0, 0}, {8, 6}},
        {"empty keeps its corner", {5, 4}, {5, 9}, {5, 4}, {5, 4}},
        {"right of the surface", {10, 1}, {12, 3}, {10, 1}, {10, 1}},
        {"inverted", {4, 4}, {2, 2}, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        auto surface = platform::create_surface(8, 6);
        Canvas canvas(surface.get());
        canvas.intersect_clip(c.top_left, c.bottom_right);
        EXPECT_EQ(canvas.clip_top_left(), c.want_top_left) << c.name;
        EXPECT_EQ(canvas.clip_bottom_right(), c.want_bottom_right) << c.name;
    }
}

TEST(Canvas, IntersectClipWithoutSurfaceKeepsClip) {
    // Without a surface the clip stays exactly as it was.
    Canvas canvas(nullptr, {1, 2}, {3, 4});
    canvas.intersect_clip({0, 0}, {1, 1});
    EXPECT_EQ(canvas.clip_top_left(), (Point{1, 2}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{3, 4}));
}

TEST(ClipScope, NarrowsAndRestores) {
    auto surface = platform::create_surface(8, 6);
    Canvas canvas(surface.get(), {1, 1}, {7, 5});
    {
        // The scope takes a position and a size: (0, 2) plus (4, 10) reaches (4, 12), which meets
        // the (1, 1)-(7, 5) clip in (1, 2)-(4, 5). Each open scope adds one to the depth.
        ClipScope scope(canvas, {0, 2}, {4, 10});
        EXPECT_EQ(canvas.clip_depth(), 1);
        EXPECT_EQ(canvas.clip_top_left(), (Point{1, 2}));
        EXPECT_EQ(canvas.clip_bottom_right(), (Point{4, 5}));
        {
            // (3, 3) with size (1, 1) ends at (4, 4), inside the outer scope's clip.
            ClipScope inner(canvas, {3, 3}, {1, 1});
            EXPECT_EQ(canvas.clip_depth(), 2);
            EXPECT_EQ(canvas.clip_top_left(), (Point{3, 3}));
            EXPECT_EQ(canvas.clip_bottom_right(), (Point{4, 4}));
        }
        // Ending the inner scope restores the outer one's clip.
        EXPECT_EQ(canvas.clip_top_left(), (Point{1, 2}));
        EXPECT_EQ(canvas.clip_bottom_right(), (Point{4, 5}));
    }
    EXPECT_EQ(canvas.clip_depth(), 0);
    EXPECT_EQ(canvas.clip_top_left(), (Point{1, 1}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{7, 5}));
}

TEST(ClipScope, HugeSizeKeepsTheOldClip) {
    auto surface = platform::create_surface(8, 6);
    Canvas canvas(surface.get(), {1, 1}, {7, 5});
    // 2 + INT_MAX cannot fit in an int, yet the right and bottom edges stay at 7 and 5 and only
    // the top-left moves in.
    ClipScope scope(canvas, {2, 3}, {INT_MAX, INT_MAX});
    EXPECT_EQ(canvas.clip_top_left(), (Point{2, 3}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{7, 5}));
}

TEST(ClipScope, OutsideGivesEmptyClipThatDrawsNothing) {
    auto surface = platform::create_surface(8, 6);
    Canvas canvas(surface.get());
    {
        // A start at x = 20 lies past the 8-wide surface, so the clip is empty, and neither fill
        // nor an oversized fill_rect touches a pixel.
        ClipScope scope(canvas, {20, 1}, {5, 5});
        EXPECT_EQ(canvas.clip_right(), canvas.clip_left());
        EXPECT_EQ(canvas.clip_bottom(), canvas.clip_top());
        canvas.fill({0, 0}, {8, 6}, SolidFillOp(kInk));
        fill_rect(canvas, {-10, -10}, {100, 100}, 255, 255, 255, 255);
        EXPECT_EQ(pixels_of(*surface), inked(8, 6, 0, 0, 0, 0));
    }
    EXPECT_EQ(canvas.clip_top_left(), (Point{0, 0}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{8, 6}));
    EXPECT_EQ(canvas.clip_depth(), 0);
}

}  // namespace foundation
