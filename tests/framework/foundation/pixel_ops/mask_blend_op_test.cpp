/*
 * Tests MaskBlendOp, which mixes a source pixel into the destination by a weight taken from a mask
 * picture, ranging from 0, which keeps the destination, to 31, which takes the source. surface_of
 * and rows_of convert between nested vectors of 16-bit pixels and platform surfaces. Each test
 * builds a white image, a weight mask and a target, draws through blit, stretch_blit or
 * Picture::draw, and compares the resulting rows. kWhite, kWeights and kBlended form one worked
 * example that every drawing path reuses.
 */
#include "framework/foundation/pixel_ops/MaskBlendOp.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

using Rows = std::vector<std::vector<uint16_t>>;

// Width comes from the first row, so rows must be non-empty and all of equal length.
std::unique_ptr<platform::Surface> surface_of(const Rows& rows) {
    auto surface =
        platform::create_surface(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (size_t y = 0; y < rows.size(); ++y) {
        for (size_t x = 0; x < rows[y].size(); ++x) {
            surface->row(static_cast<int>(y))[x] = rows[y][x];
        }
    }
    return surface;
}

// Copies each row's width pixels into a vector, giving back the same shape that surface_of takes.
Rows rows_of(const platform::Surface& surface) {
    Rows rows;
    for (int y = 0; y < surface.height; ++y) {
        rows.emplace_back(surface.row(y), surface.row(y) + surface.width);
    }
    return rows;
}

// A 3 x 2 white image, its mask of weights and what they make of black.
const Rows kWhite = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}};
// Weights 0, 16 and 31 yield black, 0x7BEF and white at the same places in kBlended.
const Rows kWeights = {{0, 16, 31}, {31, 0, 16}};
const Rows kBlended = {{0x0000, 0x7BEF, 0xFFFF}, {0xFFFF, 0x0000, 0x7BEF}};

}  // namespace

TEST(MaskBlendOp, PerPixelRule) {
    struct Case {
        const char* name;
        uint16_t destination, source;
        int weight;
        uint16_t want;
    };
    constexpr Case cases[] = {
        {"weight 0 keeps the destination", 0x1234, 0xFFFF, 0, 0x1234},
        {"weight 31 takes the source as it is", 0x1234, 0xABCD, 31, 0xABCD},
        // red (248 x 16) x 8 = 0x7C00 -> 0x7800; green (252 x 16) >> 2 = 0x3F0 -> 0x3C0;
        // blue (31 x 8 x 16) >> 8 = 15.
        {"white over black at 16", 0x0000, 0xFFFF, 16, 0x7BEF},
        // red (7936 - 3968) x 8 -> 0x7800; blue 3968 >> 8 = 15.
        {"blue over red at 16", 0xF800, 0x001F, 16, 0x782F},
        // green ((0 - 252) x 16 + 8064) >> 2 = 1008 -> 0x3C0.
        {"black over green at 16", 0x07E0, 0x0000, 16, 0x03E0},
        // red (7936 - 1984) x 8 = 0xBA00 -> 0xB800; green (8064 - 2016) >> 2 = 1512 -> 0x5C0;
        // blue (7936 - 1984) >> 8 = 23.
        {"black over white at 8", 0xFFFF, 0x0000, 8, 0xBDF7},
        // Every channel rounds down to 0; the solid bit is still set.
        {"white over black at 1", 0x0000, 0xFFFF, 1, 0x0020},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskBlendOp::blend(c.destination, c.source, c.weight), c.want)
            << c.name << std::hex << " got 0x"
            << MaskBlendOp::blend(c.destination, c.source, c.weight);
    }
}

TEST(MaskBlendOp, BlitReadsTheMaskAtTheSourceCoordinates) {
    RenderSurface image;
    auto white = surface_of(kWhite);
    image.recreate(white);
    const MaskBlendOp op(make_picture(surface_of(kWeights)));
    auto target = platform::create_surface(5, 4);
    // The image lands at column 1, row 2, and the mask is read at image coordinates, so target
    // pixel (x+1, y+2) must hold kBlended[y][x].
    image.blit(Canvas(target.get()), {1, 2}, op);
    const Rows got = rows_of(*target);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(got[y + 2][x + 1], kBlended[y][x]) << x << "," << y;
        }
    }
    // Row 1 lies above the drawn image and must stay as the new surface was, all zeros.
    EXPECT_EQ(got[1], std::vector<uint16_t>(5, 0));
}

TEST(MaskBlendOp, StretchBlitReadsTheScaledColumn) {
    RenderSurface image;
    auto white = surface_of(kWhite);
    image.recreate(white);
    auto target = platform::create_surface(6, 4);
    // Doubling 3 x 2 to 6 x 4 makes each mask weight cover a 2 x 2 block, hence the halved
    // indices.
    image.stretch_blit(Canvas(target.get()), {0, 0}, {6, 4},
                       MaskBlendOp(make_picture(surface_of(kWeights))));
    const Rows got = rows_of(*target);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(got[y][x], kBlended[y / 2][x / 2]) << x << "," << y;
        }
    }
}

TEST(MaskBlendOp, PictureDrawingFindsTheRowInTheImage) {
    const Picture image = make_picture(surface_of(kWhite));
    const Picture mask = make_picture(surface_of(kWeights));
    auto target = platform::create_surface(3, 2);
    // Passing the image lets the op map each drawn row back to its image row, and so to its mask
    // weight.
    image.draw(Canvas(target.get()), {0, 0}, {3, 2}, MaskBlendOp(mask, image));
    EXPECT_EQ(rows_of(*target), kBlended);

    // Magnified twice: every mask weight covers 2 x 2 pixels; the clone
    // draws the same.
    const Picture zoomed = *Picture::make(image.source(), {0, 0}, {0, 0}, {6, 4}, {6, 4}, 1);
    const auto op = MaskBlendOp(mask, zoomed).clone();
    auto large = platform::create_surface(6, 4);
    zoomed.draw(Canvas(large.get()), {0, 0}, {6, 4}, *op);
    const Rows got = rows_of(*large);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(got[y][x], kBlended[y / 2][x / 2]) << x << "," << y;
        }
    }
}

TEST(MaskBlendOp, UnknownPlacesKeepTheDestination) {
    const Picture image = make_picture(surface_of(kWhite));
    const Rows grey(2, std::vector<uint16_t>(3, 0x8410));

    // Picture drawing without the image: the rows cannot be placed.
    auto target = surface_of(grey);
    image.draw(Canvas(target.get()), {0, 0}, {3, 2},
               MaskBlendOp(make_picture(surface_of(kWeights))));
    EXPECT_EQ(rows_of(*target), grey);

    // A mask smaller than the image: what lies outside it stays.
    RenderSurface surface;
    auto white = surface_of(kWhite);
    surface.recreate(white);
    target = surface_of(grey);
    // The 2 x 1 mask of weight 31 whitens only the first two pixels of the top row; everything
    // outside it keeps its grey.
    surface.blit(Canvas(target.get()), {0, 0}, MaskBlendOp(make_picture(surface_of({{31, 31}}))));
    EXPECT_EQ(rows_of(*target), (Rows{{0xFFFF, 0xFFFF, 0x8410}, {0x8410, 0x8410, 0x8410}}));
}

}  // namespace foundation
