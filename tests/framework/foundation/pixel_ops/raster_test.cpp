/*
 * Tests blit, stretch_blit and fill against clipping. A source whose pixels encode their own
 * coordinates is drawn onto a fresh surface through a canvas clip. The result is rendered as text,
 * so each case states which source pixel landed where. Cases cover clips cutting the left and top,
 * negative positions and source origins, source rectangles running off the source, empty inputs, a
 * canvas without a surface, and coordinates at the int limits.
 */
#include "framework/foundation/pixel_ops/Raster.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// A source whose pixel at (x, y) is 100 + 10 y + x, so every copied pixel
// tells where it came from.
std::unique_ptr<platform::Surface> numbered_source(int width, int height) {
    // Values stay unique and decodable while width and height are at most 10, which every source
    // here keeps.
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] = static_cast<uint16_t>(100 + 10 * y + x);
        }
    }
    return surface;
}

// The destination as text, one line per row, "." for untouched pixels and
// the source's x y digits otherwise.
std::string picture_text_of(const platform::Surface& surface) {
    // Each pixel becomes a space and two digits, source x first and then y, so "21" is x 2, y 1. A
    // pixel still 0 prints as ".."; source pixels start at 100 and so never print that way.
    std::string text;
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const int pixel = surface.row(y)[x];
            if (pixel == 0) {
                text += " ..";
            } else {
                text += ' ';
                text += static_cast<char>('0' + (pixel - 100) % 10);
                text += static_cast<char>('0' + (pixel - 100) / 10);
            }
        }
        text += "\n";
    }
    return text;
}

struct Rect {
    Point position;
    Size size;
};

}  // namespace

// The clip is a top-left and an exclusive bottom-right corner. Where the clip or the source bounds
// cut the top or left, the same amount is cut from the other side. A clip from (2, 1) with
// position (0, 0) starts the copy at source (2, 1), and source origin (-1, -1) moves the drawing
// to (1, 1).
TEST(Raster, Blit) {
    struct Case {
        const char* name;
        Point clip_top_left, clip_bottom_right;
        Point position;
        Rect source;
        const char* want;
    };
    const Case cases[] = {
        {"whole source",
         {0, 0},
         {5, 3},
         {1, 1},
         {{0, 0}, {3, 2}},
         " .. .. .. .. ..\n .. 00 10 20 ..\n .. 01 11 21 ..\n"},
        {"left and top cut by the clip move the source",
         {2, 1},
         {5, 3},
         {0, 0},
         {{0, 0}, {4, 3}},
         " .. .. .. .. ..\n .. .. 21 31 ..\n .. .. 22 32 ..\n"},
        {"negative position",
         {0, 0},
         {5, 3},
         {-2, -1},
         {{0, 0}, {4, 3}},
         " 21 31 .. .. ..\n 22 32 .. .. ..\n .. .. .. .. ..\n"},
        {"source rectangle cut to the source surface",
         {0, 0},
         {5, 3},
         {0, 0},
         {{3, 1}, {9, 9}},
         " 31 41 .. .. ..\n 32 42 .. .. ..\n .. .. .. .. ..\n"},
        {"negative source origin moves the destination",
         {0, 0},
         {5, 3},
         {0, 0},
         {{-1, -1}, {3, 3}},
         " .. .. .. .. ..\n .. 00 10 .. ..\n .. 01 11 .. ..\n"},
        {"past the right end",
         {0, 0},
         {9, 9},
         {3, 2},
         {{0, 0}, {5, 3}},
         " .. .. .. .. ..\n .. .. .. .. ..\n .. .. .. 00 10\n"},
        {"source entirely outside", {0, 0}, {5, 3}, {0, 0}, {{5, 0}, {2, 2}}, nullptr},
        {"empty clip", {2, 2}, {2, 2}, {0, 0}, {{0, 0}, {5, 3}}, nullptr},
    };
    // Expected text for the cases that must draw nothing.
    const std::string blank = " .. .. .. .. ..\n .. .. .. .. ..\n .. .. .. .. ..\n";
    const auto source = numbered_source(5, 3);
    for (const Case& c : cases) {
        auto surface = platform::create_surface(5, 3);
        const Canvas canvas(surface.get(), c.clip_top_left, c.clip_bottom_right);
        // Copies the source rectangle at its own size, cut to the source surface, the clip and the
        // destination surface.
        blit(canvas, c.position, *source, c.source.position, c.source.size, CopyOp());
        EXPECT_EQ(picture_text_of(*surface), c.want ? c.want : blank) << c.name;
    }
}

// Coordinates ignores the source pointer and writes pixels from the coordinates it is handed. So
// the text shows that the clip at (1, 1) reaches copy_span as source x 2 and source y 1 and 2.
TEST(Raster, BlitPassesSourceCoordinates) {
    // An operation that writes the source coordinates it is given.
    class Coordinates final : public PerPixelOp<Coordinates> {
    public:
        static uint16_t apply(uint16_t, uint16_t source) { return source; }
        void copy_span(uint16_t* first, uint16_t* end, const uint16_t*, int source_x,
                       int source_y) const override {
            for (int x = source_x; first < end; ++first, ++x) {
                *first = static_cast<uint16_t>(100 + 10 * source_y + x);
            }
        }
    };
    const auto source = numbered_source(5, 3);
    auto surface = platform::create_surface(5, 3);
    const Canvas canvas(surface.get(), {1, 1}, {5, 3});
    blit(canvas, {0, 0}, *source, {1, 0}, {3, 3}, Coordinates());
    EXPECT_EQ(picture_text_of(*surface), " .. .. .. .. ..\n .. 21 31 .. ..\n .. 22 32 .. ..\n");
}

// Unlike blit, stretch_blit draws nothing when the source rectangle is not wholly inside the
// source, while the destination is still cut by the clip. With 3 source columns over 6 destination
// columns, clipped column 2 maps to source x 1, and row 1 of 4 maps to source y 0. So the cut
// moves where the source walk starts.
TEST(Raster, StretchBlit) {
    struct Case {
        const char* name;
        Point clip_top_left, clip_bottom_right;
        Point position;
        Size size;
        Rect source;
        const char* want;
    };
    const Case cases[] = {
        {"doubled",
         {0, 0},
         {6, 4},
         {1, 0},
         {4, 4},
         {{1, 1}, {2, 2}},
         " .. 11 11 21 21 ..\n .. 11 11 21 21 ..\n .. 12 12 22 22 ..\n .. 12 12 22 22 ..\n"},
        {"halved",
         {0, 0},
         {6, 4},
         {0, 0},
         {2, 1},
         {{0, 0}, {4, 2}},
         " 00 20 .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. .. ..\n"},
        {"cut at the left and top moves the source start",
         {2, 1},
         {6, 4},
         {0, 0},
         {6, 4},
         {{0, 0}, {3, 2}},
         " .. .. .. .. .. ..\n .. .. 10 10 20 20\n .. .. 11 11 21 21\n .. .. 11 11 21 21\n"},
        {"past the surface end",
         {0, 0},
         {99, 99},
         {4, 3},
         {4, 4},
         {{0, 0}, {2, 2}},
         " .. .. .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. 00 00\n"},
        {"source rect leaves the source",
         {0, 0},
         {6, 4},
         {0, 0},
         {4, 4},
         {{3, 2}, {3, 2}},
         nullptr},
        {"negative source origin", {0, 0}, {6, 4}, {0, 0}, {4, 4}, {{-1, 0}, {2, 2}}, nullptr},
        {"empty source", {0, 0}, {6, 4}, {0, 0}, {4, 4}, {{5, 3}, {0, 0}}, nullptr},
        {"zero destination width", {0, 0}, {6, 4}, {0, 0}, {0, 4}, {{0, 0}, {2, 2}}, nullptr},
    };
    const auto source = numbered_source(5, 3);
    for (const Case& c : cases) {
        auto surface = platform::create_surface(6, 4);
        const Canvas canvas(surface.get(), c.clip_top_left, c.clip_bottom_right);
        stretch_blit(canvas, c.position, c.size, *source, c.source.position, c.source.size,
                     CopyOp());
        const std::string empty =
            " .. .. .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. .. ..\n .. .. .. .. .. ..\n";
        EXPECT_EQ(picture_text_of(*surface), c.want ? c.want : empty) << c.name;
    }
}

// With no destination surface, neither call draws or fails, and the source stays as it was.
TEST(Raster, NothingWithoutADestinationSurface) {
    const auto source = numbered_source(2, 2);
    const Canvas canvas(nullptr, {0, 0}, {2, 2});
    blit(canvas, {0, 0}, *source, {0, 0}, {2, 2}, CopyOp());
    stretch_blit(canvas, {0, 0}, {2, 2}, *source, {0, 0}, {2, 2}, CopyOp());
    EXPECT_EQ(picture_text_of(*source), " 00 10\n 01 11\n");
}

// Positions and sizes at the int limits must be clipped without overflowing, and none of the first
// three calls reach the surface.
TEST(Raster, ExtremeCoordinatesDoNotOverflow) {
    const auto source = numbered_source(3, 2);
    auto surface = platform::create_surface(3, 2);
    const Canvas canvas(surface.get());
    blit(canvas, {INT_MAX, INT_MAX}, *source, {0, 0}, {INT_MAX, INT_MAX}, CopyOp());
    blit(canvas, {INT_MIN, INT_MIN}, *source, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, CopyOp());
    stretch_blit(canvas, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, *source, {0, 0}, {3, 2}, CopyOp());
    EXPECT_EQ(picture_text_of(*surface), " .. .. ..\n .. .. ..\n");

    // The largest source width is cut to the source and the destination.
    blit(canvas, {-1, 0}, *source, {-2, 0}, {INT_MAX, INT_MAX}, CopyOp());
    // Source x -2 is cut to 0, which moves the destination from x -1 to x 1. The width is then cut
    // to the surface, so only source columns 0 and 1 fit.
    EXPECT_EQ(picture_text_of(*surface), " .. 00 10\n .. 01 11\n");

    // Two fills of 0 with extents at the int limits must clear the surface back to "..", again
    // without overflow.
    fill(canvas, {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, SolidFillOp(0));
    fill(canvas, {-1, -1}, {INT_MAX, INT_MAX}, SolidFillOp(0));
    EXPECT_EQ(picture_text_of(*surface), " .. .. ..\n .. .. ..\n") << "the fill covers everything";
}

}  // namespace foundation
