/*
 * Checks photo placement and decoding. fit_photo works out the size and offset that place a photo
 * in a box. decode_photo decodes PNG or JPEG bytes, scales them to that fit and composites
 * translucent pixels over a background colour; it returns a surface of the box size, or nothing
 * for bad input or an empty box. A second decode_photo form writes into a caller's surface and
 * reuses a PhotoRoom between calls; it is checked against the first form decoding the same bytes
 * afresh. JPEG results are compared within one unit per colour field because JPEG is lossy.
 */
#include "framework/foundation/drawing/Photo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "framework/foundation/pixel_ops/Rgb565.h"
#include "tests/framework/foundation/drawing/PhotoFiles.h"

namespace foundation {

using photo_files::encode_jpeg;
using photo_files::encode_png;
using photo_files::Image;
using photo_files::make_image;
using photo_files::Rgba;

namespace {

constexpr uint16_t kBackground = 0x001F;  // blue

// Wraps the vector's bytes as a ByteBuffer for the form of decode_photo that takes one.
ByteBuffer buffer(const std::vector<uint8_t>& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

// Channels of two RGB565 pixels differ by at most one unit of their field.
bool close_to(uint16_t got, uint16_t want) {
    // Field layout of RGB565: red in bits 11 to 15, green in 5 to 10, blue in 0 to 4. The shift
    // binds before the mask, so each field is moved down and then cut out.
    const int shifts[3] = {11, 5, 0};
    const int masks[3] = {0x1F, 0x3F, 0x1F};
    for (int c = 0; c < 3; ++c) {
        if (std::abs((got >> shifts[c] & masks[c]) - (want >> shifts[c] & masks[c])) > 1) {
            return false;
        }
    }
    return true;
}

// Every box pixel, row by row, through expected(x, y).
template <typename Expected>
void expect_pixels(const platform::Surface& surface, Expected expected, bool exact = true) {
    // An ASSERT here ends only this helper, so the first mismatching pixel is the one reported.
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            const uint16_t got = surface.row(y)[x];
            const uint16_t want = expected(x, y);
            if (exact) {
                ASSERT_EQ(got, want) << "at " << x << "," << y;
            } else {
                ASSERT_TRUE(close_to(got, want))
                    << "at " << x << "," << y << std::hex << ": 0x" << got << " for 0x" << want;
            }
        }
    }
}

}  // namespace

TEST(FitPhoto, Cases) {
    struct Case {
        const char* name;
        Size photo, box;
        PhotoFit want;
    };
    // The cases show the rule. A photo smaller than the box both ways keeps its size and is
    // centred. Otherwise a photo wider than high is scaled to the box height and centred across,
    // and any other photo is scaled to the box width and placed at the top. For {70, 30} in 50 x
    // 50, the width 70 * 50 / 30 = 116.67 truncates to 116 and the offset is (50 - 116) / 2 = -33.
    // A width that would pass 1 << 30 is held there, and invalid sizes give a default PhotoFit.
    const Case cases[] = {
        {"wide photo scaled to the box height", {200, 40}, {60, 60}, {{300, 60}, {-120, 0}}},
        {"small photo centred", {30, 20}, {60, 60}, {{30, 20}, {15, 20}}},
        {"tall photo kept at the top", {40, 200}, {60, 60}, {{60, 300}, {0, 0}}},
        {"square photo of the box size", {60, 60}, {60, 60}, {{60, 60}, {0, 0}}},
        {"wide photo of one box side", {100, 60}, {60, 60}, {{100, 60}, {-20, 0}}},
        {"ratio truncated", {70, 30}, {50, 50}, {{116, 50}, {-33, 0}}},
        {"narrow for a wide box", {50, 50}, {100, 40}, {{100, 100}, {0, 0}}},
        {"wide for a tall box", {80, 40}, {20, 100}, {{200, 100}, {-90, 0}}},
        {"one pixel high", {2000, 1}, {60, 60}, {{120000, 60}, {-59970, 0}}},
        {"one pixel wide", {1, 2000}, {60, 60}, {{60, 120000}, {0, 0}}},
        {"one-pixel box", {100, 101}, {1, 1}, {{1, 1}, {0, 0}}},
        {"extreme ratio stays within int",
         {2000000000, 1},
         {60000, 60000},
         {{1 << 30, 60000}, {(60000 - (1 << 30)) / 2, 0}}},
        {"zero width photo", {0, 20}, {60, 60}, {}},
        {"zero height photo", {20, 0}, {60, 60}, {}},
        {"negative photo", {-5, 20}, {60, 60}, {}},
        {"zero box", {30, 20}, {0, 0}, {}},
        {"flat box", {30, 20}, {60, 0}, {}},
    };
    for (const auto& c : cases) {
        const PhotoFit got = fit_photo(c.photo, c.box);
        EXPECT_EQ(got, c.want) << c.name << ": " << got.size.width << "x" << got.size.height
                               << " at " << got.offset.x << "," << got.offset.y;
    }
}

TEST(DecodePhoto, SmallPngIsCentredOnTheBackground) {
    Image image = make_image(2, 2, {255, 0, 0, 255});
    image.at(1, 1) = {0, 255, 0, 255};
    const auto surface = decode_photo(buffer(encode_png(image)), {6, 5}, kBackground);
    ASSERT_TRUE(surface);
    ASSERT_EQ(surface->width, 6);
    ASSERT_EQ(surface->height, 5);
    // Offset ((6 - 2) / 2, (5 - 2) / 2) = (2, 1).
    expect_pixels(*surface, [](int x, int y) -> uint16_t {
        if (x == 3 && y == 2) {
            return 0x07E0;
        }
        return x >= 2 && x < 4 && y >= 1 && y < 3 ? 0xF800 : kBackground;
    });
}

TEST(DecodePhoto, PngIsBoxFilteredDown) {
    // A 4 x 4 photo of four 2 x 2 quarters into 2 x 2: one pixel a quarter. The
    // top right quarter alternates black and white, averaging to grey.
    Image image = make_image(4, 4, {255, 0, 0, 255});
    for (int y = 0; y < 2; ++y) {
        for (int x = 2; x < 4; ++x) {
            // Black and white alternate like a checkerboard, so this quarter averages 127.5 per
            // channel, which the expected value gives as 128.
            const uint8_t v = (x + y) % 2 ? 255 : 0;
            image.at(x, y) = {v, v, v, 255};
        }
    }
    for (int y = 2; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            image.at(x, y) = x < 2 ? Rgba{0, 0, 255, 255} : Rgba{0, 255, 0, 255};
        }
    }
    const auto surface = decode_photo(buffer(encode_png(image)), {2, 2}, kBackground);
    ASSERT_TRUE(surface);
    const uint16_t want[2][2] = {{0xF800, rgb565(128, 128, 128)}, {0x001F, 0x07E0}};
    expect_pixels(*surface, [&](int x, int y) { return want[y][x]; });
}

TEST(DecodePhoto, WidePhotoIsCroppedOnBothSides) {
    // 8 x 2 in a 2 x 2 box: fitted 8 x 2 at (-3, 0), so columns 3 and 4 show.
    Image image = make_image(8, 2, {0, 0, 0, 255});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 8; ++x) {
            image.at(x, y) = {static_cast<uint8_t>(x * 32), static_cast<uint8_t>(y * 128), 0, 255};
        }
    }
    const auto surface = decode_photo(buffer(encode_png(image)), {2, 2}, kBackground);
    ASSERT_TRUE(surface);
    // Box column x shows photo column x + 3, whose red was (x + 3) * 32.
    expect_pixels(*surface, [](int x, int y) { return rgb565((x + 3) * 32, y * 128, 0); });
}

TEST(DecodePhoto, UncoveredPartOfAnOddBoxShowsTheBackground) {
    // 10 x 10 into 4 x 8: scaled to the box width (4 x 4) at the top.
    const Rgba red{255, 0, 0, 255};
    const auto surface =
        decode_photo(buffer(encode_png(make_image(10, 10, red))), {4, 8}, kBackground);
    ASSERT_TRUE(surface);
    expect_pixels(*surface, [](int, int y) -> uint16_t { return y < 4 ? 0xF800 : kBackground; });
}

TEST(DecodePhoto, EnlargedPhotoRepeatsPixels) {
    // 2 x 4 into a 4 x 4 box: scaled to 4 x 8, top half shown.
    Image image = make_image(2, 4, {0, 0, 0, 255});
    image.at(1, 0) = {255, 255, 255, 255};
    image.at(0, 1) = {255, 0, 0, 255};
    const auto surface = decode_photo(buffer(encode_png(image)), {4, 4}, kBackground);
    ASSERT_TRUE(surface);
    // Each photo pixel becomes a 2 x 2 block: box rows 0 and 1 come from photo row 0 and rows 2
    // and 3 from photo row 1. Photo rows 2 and 3 fall below the box.
    expect_pixels(*surface, [](int x, int y) -> uint16_t {
        if (y < 2) {
            return x < 2 ? 0x0000 : 0xFFFF;
        }
        return x < 2 ? 0xF800 : 0x0000;
    });
}

TEST(DecodePhoto, PngKindsGiveTheSamePicture) {
    struct Case {
        const char* name;
        int colour_type;
        bool interlaced;
    };
    const Case cases[] = {
        {"rgba", PNG_COLOR_TYPE_RGBA, false},
        {"rgb", PNG_COLOR_TYPE_RGB, false},
        {"interlaced rgba", PNG_COLOR_TYPE_RGBA, true},
        {"interlaced rgb", PNG_COLOR_TYPE_RGB, true},
    };
    Image image = make_image(9, 9, {10, 200, 40, 255});
    image.at(4, 4) = {250, 250, 250, 255};
    for (const auto& c : cases) {
        const auto surface = decode_photo(buffer(encode_png(image, c.colour_type, c.interlaced)),
                                          {10, 10}, kBackground);
        ASSERT_TRUE(surface) << c.name;
        expect_pixels(*surface, [&](int x, int y) -> uint16_t {
            // A 9 x 9 photo in a 10 x 10 box is centred at ((10 - 9) / 2, (10 - 9) / 2) = (0, 0)
            // by truncation, leaving only the last column and row as background.
            if (x == 9 || y == 9) {
                return kBackground;
            }
            return x == 4 && y == 4 ? rgb565(250, 250, 250) : rgb565(10, 200, 40);
        });
    }
    // Encoded as grey, this image is expected to decode to 100 on all three channels.
    Image grey = make_image(3, 3, {100, 0, 0, 255});
    const auto surface =
        decode_photo(buffer(encode_png(grey, PNG_COLOR_TYPE_GRAY)), {3, 3}, kBackground);
    ASSERT_TRUE(surface);
    expect_pixels(*surface, [](int, int) { return rgb565(100, 100, 100); });
}

TEST(DecodePhoto, TranslucentPixelsAreCompositedOverTheBackground) {
    Image image = make_image(2, 1, {255, 255, 255, 0});
    image.at(1, 0) = {255, 0, 0, 128};
    const uint16_t background = 0x07E0;  // green
    const auto surface = decode_photo(buffer(encode_png(image)), {3, 2}, background);
    ASSERT_TRUE(surface);
    // Offset (0, 0); red over green at 128 / 255.
    EXPECT_EQ(surface->row(0)[0], background);
    // Alpha 128 weights the red 128 / 255 and the green background 127 / 255: 255 * 128 / 255 =
    // 128 red and 255 * 127 / 255 = 127 green.
    EXPECT_EQ(surface->row(0)[1], rgb565(128, 127, 0));
    EXPECT_EQ(surface->row(0)[2], background);
    EXPECT_EQ(surface->row(1)[1], background);
}

TEST(DecodePhoto, JpegToTheBox) {
    struct Case {
        const char* name;
        bool progressive;
    };
    const Case cases[] = {{"baseline", false}, {"progressive", true}};
    // 64 x 32, left half orange and right half teal; into 8 x 8 it fits as
    // 16 x 8 at (-4, 0) and is decoded at a quarter of its size.
    Image image = make_image(64, 32, {240, 120, 40, 255});
    for (int y = 0; y < 32; ++y) {
        for (int x = 32; x < 64; ++x) {
            image.at(x, y) = {20, 160, 150, 255};
        }
    }
    for (const auto& c : cases) {
        const auto surface =
            decode_photo(buffer(encode_jpeg(image, c.progressive)), {8, 8}, kBackground);
        ASSERT_TRUE(surface) << c.name;
        expect_pixels(
            *surface,
            [](int x, int) { return x < 4 ? rgb565(240, 120, 40) : rgb565(20, 160, 150); }, false);
    }
}

TEST(DecodePhoto, SmallJpegCentred) {
    const auto surface = decode_photo(buffer(encode_jpeg(make_image(8, 8, {90, 90, 200, 255}))),
                                      {12, 10}, kBackground);
    ASSERT_TRUE(surface);
    expect_pixels(
        *surface,
        [](int x, int y) {
            // The 8 x 8 photo keeps its size and is centred at ((12 - 8) / 2, (10 - 8) / 2) = (2,
            // 1).
            return x >= 2 && x < 10 && y >= 1 && y < 9 ? rgb565(90, 90, 200) : kBackground;
        },
        false);
}

// A row of a list decodes one photo after another into the surface and room
// it keeps: each must come out as a photo decoded afresh, whatever the one
// before left in the surface (a larger photo, a wider one, one that failed)
// or in the room's rows and tables.
TEST(DecodePhoto, KeptSurfaceAndRoomDecodeAsFreshOnes) {
    Image wide = make_image(90, 30, {0, 0, 0, 255});
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 90; ++x) {
            // The right half has alpha 90, so the result depends on compositing over the
            // background rather than over what an earlier case left in the surface.
            wide.at(x, y) = {static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 8),
                             static_cast<uint8_t>(x + y), static_cast<uint8_t>(x < 45 ? 255 : 90)};
        }
    }
    Image tall = make_image(12, 40, {200, 40, 90, 255});
    tall.at(3, 5) = {0, 255, 0, 255};
    const auto cut = encode_png(tall);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // The order matters. Each case follows one of a different size or kind, the cut-short PNG
    // follows the same photo decoded whole, and the wide PNG comes again after a failure.
    const Case cases[] = {
        {"wide interlaced png", encode_png(wide, PNG_COLOR_TYPE_RGBA, true)},
        {"small jpeg", encode_jpeg(make_image(8, 8, {90, 90, 200, 255}))},
        {"tall png", cut},
        {"png cut short", std::vector<uint8_t>(cut.begin(), cut.end() - 20)},
        {"wide progressive jpeg", encode_jpeg(make_image(64, 32, {240, 120, 40, 255}), true)},
        {"one grey pixel", encode_png(make_image(1, 1, {77, 0, 0, 255}), PNG_COLOR_TYPE_GRAY)},
        {"not a photo", {'h', 'e', 'l', 'l', 'o'}},
        {"wide png again", encode_png(wide)},
    };
    const Size box{16, 14};
    const auto kept = platform::create_surface(box.width, box.height);
    ASSERT_TRUE(kept);
    PhotoRoom room;
    for (const auto& c : cases) {
        const auto fresh = decode_photo(buffer(c.bytes), box, kBackground);
        // The kept-surface form must succeed exactly when the fresh decode does, and then match it
        // pixel for pixel. After a failure the kept surface is not compared, so the next case must
        // overwrite it fully.
        ASSERT_EQ(decode_photo(c.bytes, *kept, kBackground, room), fresh != nullptr) << c.name;
        if (fresh) {
            SCOPED_TRACE(c.name);
            expect_pixels(*kept, [&](int x, int y) { return fresh->row(y)[x]; });
        }
    }
}

// Room grown beyond what is kept is let go after the photo that needed it.
TEST(DecodePhoto, RoomOfAHugePhotoIsLetGo) {
    const Size box{8, 8};
    const auto kept = platform::create_surface(box.width, box.height);
    ASSERT_TRUE(kept);
    PhotoRoom room;
    // Interlaced photos are decoded whole, four bytes a pixel.
    const auto huge = encode_png(make_image(600, 600, {10, 20, 30, 255}), PNG_COLOR_TYPE_RGB, true);
    ASSERT_TRUE(decode_photo(huge, *kept, kBackground, room));
    // After the call, the room's row storage must be no larger than kMaxKeptPhotoRoom.
    EXPECT_LE(room.rows.capacity(), kMaxKeptPhotoRoom);
    const auto small = encode_png(make_image(40, 40, {10, 20, 30, 255}));
    ASSERT_TRUE(decode_photo(small, *kept, kBackground, room));
    EXPECT_GT(room.rows.capacity(), 0u) << "small room is kept";
}

TEST(DecodePhoto, BadInputGivesNoSurface) {
    const auto png = encode_png(make_image(16, 16, {1, 2, 3, 255}));
    const auto jpeg = encode_jpeg(make_image(16, 16, {1, 2, 3, 255}));
    auto bad_crc = png;
    // Flips every bit of one byte, so the file no longer matches its checksum.
    bad_crc[40] ^= 0xFF;
    auto zero_width = png;
    // Bytes 16 to 19 of a PNG hold the big-endian width in its IHDR chunk, after the 8-byte
    // signature and the chunk's length and type.
    zero_width[16] = zero_width[17] = zero_width[18] = zero_width[19] = 0;
    auto huge = png;
    huge[16] = 0x00;
    huge[17] = 0x01;  // 65536 wide
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        Size box;
    };
    const Case cases[] = {
        {"empty", {}, {8, 8}},
        {"not a photo", {'h', 'e', 'l', 'l', 'o'}, {8, 8}},
        {"png header only", std::vector<uint8_t>(png.begin(), png.begin() + 8), {8, 8}},
        {"png cut short", std::vector<uint8_t>(png.begin(), png.end() - 20), {8, 8}},
        {"png with a bad checksum", bad_crc, {8, 8}},
        {"png of zero width", zero_width, {8, 8}},
        {"png too large", huge, {8, 8}},
        {"jpeg marker only", {0xFF, 0xD8, 0xFF}, {8, 8}},
        {"jpeg cut short", std::vector<uint8_t>(jpeg.begin(), jpeg.end() - 40), {8, 8}},
        {"good png, empty box", png, {0, 8}},
        {"good jpeg, empty box", jpeg, {8, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(decode_photo(buffer(c.bytes), c.box, kBackground)) << c.name;
    }
}

}  // namespace foundation
