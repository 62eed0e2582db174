#include "framework/foundation/pixel_ops/FillOps.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace foundation {

namespace {

// x * k / 16 of white, worked out by hand from the fade table: with
// h = 0x7BEF, q = 0x39E7, e = 0x18E3, s = 0x0861 (the shifted, masked
// white) and the rounding unit u = 0x0861.
constexpr uint16_t kFadedWhite[17] = {
    0x0000,  // 0
    0x0861,  // s
    0x18E3,  // e
    0x3186,  // q - s
    0x39E7,  // q
    0x4AA9,  // q + s + u
    0x630C,  // h - e
    0x738E,  // h - s
    0x7BEF,  // h
    0x8CB1,  // h + s + u
    0x9D33,  // h + e + u
    0xA594,  // h + e + s + u
    0xC618,  // x - q
    0xCE79,  // x - q + s
    0xE71C,  // x - e
    0xF79E,  // x - s
    0xFFFF,  // x
};

uint16_t fill_one(const FillOp& op, uint16_t pixel) {
    alignas(4) uint16_t buffer[2] = {pixel, pixel};
    op.fill_span(buffer, buffer + 1);
    return buffer[0];
}

}  // namespace

TEST(FadeOp, EveryLevelOnWhiteAndBlack) {
    for (int k = 0; k <= 16; ++k) {
        const FadeOp op(k * 16);
        EXPECT_EQ(op.k(), k);
        EXPECT_EQ(fill_one(op, 0xFFFF), kFadedWhite[k]) << "white at k " << k;
        const bool rounds_up = k == 5 || k == 9 || k == 10 || k == 11;
        EXPECT_EQ(fill_one(op, 0x0000), rounds_up ? 0x0861 : 0x0000) << "black at k " << k;
    }
}

TEST(FadeOp, LevelToK) {
    struct Case {
        const char* name;
        int level;
        uint16_t white_becomes;
    };
    const Case cases[] = {
        {"256 leaves pixels", 256, 0xFFFF}, {"0 blackens", 0, 0x0000},
        {"128 halves", 128, 0x7BEF},        {"300 clamps to 16", 300, 0xFFFF},
        {"-20 clamps to 0", -20, 0x0000},   {"7 rounds down", 7, 0x0000},
        {"8 rounds up", 8, 0x0861},         {"255 rounds to 16", 255, 0xFFFF},
        {"largest int", INT32_MAX, 0xFFFF}, {"smallest int", INT32_MIN, 0x0000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fill_one(FadeOp(c.level), 0xFFFF), c.white_becomes) << c.name;
    }
}

TEST(FadeOp, ChannelsFadeSeparately) {
    // Half of each pure channel stays in that channel.
    EXPECT_EQ(fill_one(FadeOp(128), 0xF800), 0x7800);
    EXPECT_EQ(fill_one(FadeOp(128), 0x07E0), 0x03E0);
    EXPECT_EQ(fill_one(FadeOp(128), 0x001F), 0x000F);
}

TEST(SolidFillOp, WritesTheColour) {
    EXPECT_EQ(fill_one(SolidFillOp(0xABCD), 0x0000), 0xABCD);
    EXPECT_EQ(fill_one(SolidFillOp(0x0000), 0xFFFF), 0x0000);
}

TEST(FillSpans, OnePixelAtAnOddAddressWritesOnePixel) {
    alignas(4) uint16_t buffer[4] = {1, 2, 3, 4};
    SolidFillOp(0x7777).fill_span(buffer + 1, buffer + 2);
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(buffer[1], 0x7777);
    EXPECT_EQ(buffer[2], 3);
    EXPECT_EQ(buffer[3], 4);
}

// Whole spans, done two pixels per word in the middle (and in vectors when
// long), must give exactly what one-pixel spans (always done pixel by pixel)
// give, at every alignment and length, and touch nothing outside the span.
TEST(FillSpans, PairsMatchSinglePixels) {
    std::vector<const FillOp*> ops;
    std::vector<FadeOp> fades;
    fades.reserve(17);
    for (int k = 0; k <= 16; ++k) {
        fades.emplace_back(k * 16);
    }
    for (const FadeOp& fade : fades) {
        ops.push_back(&fade);
    }
    const SolidFillOp solid(0x5A5A);
    ops.push_back(&solid);
    const SolidFillOp uneven_bytes(0x1234);
    ops.push_back(&uneven_bytes);

    std::vector<int> lengths{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 64, 100, 129, 300};
    constexpr int kPixels = 310;
    std::mt19937 random(1234);
    for (size_t o = 0; o < ops.size(); ++o) {
        for (int start = 0; start <= 3; ++start) {
            for (int length : lengths) {
                alignas(4) uint16_t whole[kPixels];
                for (uint16_t& pixel : whole) {
                    pixel = static_cast<uint16_t>(random());
                }
                alignas(4) uint16_t single[kPixels];
                std::copy(std::begin(whole), std::end(whole), single);

                ops[o]->fill_span(whole + start, whole + start + length);
                for (int i = start; i < start + length; ++i) {
                    ops[o]->fill_span(single + i, single + i + 1);
                }
                for (int i = 0; i < kPixels; ++i) {
                    ASSERT_EQ(whole[i], single[i]) << "op " << o << " start " << start << " length "
                                                   << length << " pixel " << i;
                }
            }
        }
    }
}

TEST(FillSpans, EmptyAndReversedSpansDoNothing) {
    alignas(4) uint16_t buffer[4] = {1, 2, 3, 4};
    SolidFillOp(0).fill_span(buffer + 2, buffer + 2);
    SolidFillOp(0).fill_span(buffer + 3, buffer + 1);
    FadeOp(0).fill_span(buffer + 3, buffer + 1);
    EXPECT_EQ(buffer[0] + buffer[1] + buffer[2] + buffer[3], 10);
}

}  // namespace foundation
