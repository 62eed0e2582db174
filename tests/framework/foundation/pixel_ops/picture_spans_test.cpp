// The picture spans (a source pixel repeated 2^shift times; a tiled middle
// wrapping round its source) are cut into contiguous runs and vectorised
// loops; here every operation is run over a table of walks against the
// plain per-pixel loops they replace.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/pixel_ops/AlphaBlendOp.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/MaskBlendOp.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// Source row length. The widest read is the shifted form of "period longer than the buffer": its
// last column is (1250 + 1999) >> 1 = 1624, so every walk stays inside the row.
constexpr int kRowLength = 2048;
// The weight row is narrower than the image row, so shifted walks reaching columns 1500 to 1624
// run the mask blend past its mask.
constexpr int kMaskWidth = 1500;

using Rule = std::function<uint16_t(uint16_t destination, uint16_t source, int column)>;

// Pixels of every kind the rules tell apart: the key, solid pixels and
// edge pixels, at random.
std::vector<uint16_t> mixed_pixels(int count, uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<uint16_t> pixels(static_cast<size_t>(count));
    for (uint16_t& pixel : pixels) {
        const uint32_t r = random();
        // The two low bits pick the kind. One pixel in four is the key, one in four is forced
        // solid, and the other half have the solid bit cleared; the higher random bits give the
        // colour.
        switch (r & 3) {
            case 0:
                pixel = kKeyColour;
                break;
            case 1:
                pixel = static_cast<uint16_t>((r >> 8) | kSolidBit);
                break;
            default:
                pixel = static_cast<uint16_t>((r >> 8) & ~kSolidBit);
                break;
        }
    }
    return pixels;
}

// Wraps the pixels in a one-row surface of the same width, so row 0 of the picture holds exactly
// these values.
Picture picture_of(const std::vector<uint16_t>& pixels) {
    auto surface = platform::create_surface(static_cast<int>(pixels.size()), 1);
    std::copy(pixels.begin(), pixels.end(), surface->row(0));
    return make_picture(std::move(surface));
}

// One call's walk. start and the wrap bounds are in magnified coordinates, shift repeats each
// source pixel 2^shift times, and count is the number of destination pixels written.
struct Walk {
    const char* name;
    int start;
    int count;
    int shift;
    int wrap_start;
    int wrap_end;
};

// Besides ordinary walks, the table has degenerate ones: starts outside the wrap range, a wrap
// start equal to the wrap end, and a count of zero. Each must behave as the reference loops do.
const Walk kWalks[] = {
    {"span shorter than the source", 5, 3, 0, 2, 20},
    {"start at the last pixel before the wrap", 19, 30, 0, 2, 20},
    {"width 1", 7, 1, 0, 2, 20},
    {"width 1 magnified", 9, 1, 2, 8, 40},
    {"source width 1", 4, 17, 0, 4, 5},
    {"source width 1 doubled", 9, 21, 1, 8, 10},
    {"ends exactly at the wrap", 10, 10, 0, 10, 20},
    {"many periods", 13, 333, 0, 10, 74},
    {"many periods doubled, odd phase", 13, 301, 1, 10, 73},
    {"quadrupled", 11, 150, 2, 8, 40},
    {"magnified eight times", 17, 100, 3, 16, 64},
    {"start at the end of a doubled pixel", 21, 64, 1, 20, 90},
    {"period longer than the buffer", 1250, 2000, 1, 100, 1300},
    {"starts before the wrap start", 3, 40, 0, 10, 20},
    {"starts past the wrap end", 25, 10, 1, 10, 20},
    {"wrap start not below the wrap end", 5, 40, 0, 12, 12},
    {"empty", 5, 0, 1, 2, 20},
};

// Takes the destination by value and returns it rewritten. The index steps by one per pixel, and
// the source column is index >> shift. For "start at the last pixel before the wrap" (start 19,
// wrap 2 to 20), the columns are 19, 2, 3, 4 and onward.
std::vector<uint16_t> reference_wrapped(std::vector<uint16_t> destination,
                                        const uint16_t* source_row, const Walk& w,
                                        const Rule& rule) {
    int i = w.start;
    for (int n = 0; n < w.count; ++n) {
        const int column = i >> w.shift;
        destination[n] = rule(destination[n], source_row[column], column);
        // Only an index that lands exactly on wrap_end jumps back. So a walk starting past the
        // wrap end never wraps, and with wrap start and end both 12, the index jumps from 12 to 12
        // once and then keeps counting up.
        if (++i == w.wrap_end) {
            i = w.wrap_start;
        }
    }
    return destination;
}

// There is no wrap: pixel n reads column (start + n) >> shift, so start 21 with shift 1 reads
// columns 10, 11, 11, 12, 12 and onward.
std::vector<uint16_t> reference_shifted(std::vector<uint16_t> destination,
                                        const uint16_t* source_row, const Walk& w,
                                        const Rule& rule) {
    for (int n = 0; n < w.count; ++n) {
        const int column = (w.start + n) >> w.shift;
        destination[n] = rule(destination[n], source_row[column], column);
    }
    return destination;
}

// The op is held by reference to a fixture member, so a case list from ops() is usable only while
// the fixture lives. The rule gives the expected pixel for one destination, source and source
// column.
struct OpCase {
    std::string name;
    const PixelOp& op;
    Rule rule;
};

// For an op whose result depends only on the two pixels, the expected value is its own per-pixel
// apply. The column is ignored, and the lambda keeps a reference to the op.
template <typename Op>
OpCase per_pixel(const char* name, const Op& op) {
    return {name, op, [&op](uint16_t d, uint16_t s, int) { return op.apply(d, s); }};
}

class PictureSpans : public ::testing::Test {
protected:
    // Members are built in declaration order. So source_ and weights_ exist before the pictures
    // made from them, and image_ exists before mask_, which pairs the weight picture with it.
    // Seeds 1 and 2 make the two rows differ.
    PictureSpans()
        : source_(mixed_pixels(kRowLength, 1)),
          weights_(mixed_pixels(kMaskWidth, 2)),
          image_(picture_of(source_)),
          mask_(MaskBlendOp(picture_of(weights_), image_)) {}

    // AlphaOp at 128 is expected to act as the half blend, the level that alpha picks. The mask
    // blend's expectation reads the weight for the source column from the same weights_ row the
    // mask picture was made from.
    std::vector<OpCase> ops() const {
        return {
            per_pixel("copy", copy_),
            per_pixel("key copy", key_copy_),
            per_pixel("change flag copy", change_flag_),
            per_pixel("quarter blend", quarter_),
            per_pixel("half blend", half_),
            per_pixel("three quarter blend", three_quarter_),
            per_pixel("solid only", solid_only_),
            per_pixel("alpha blend, half and quarter", alpha_blend_),
            {"alpha 128", alpha_,
             [this](uint16_t d, uint16_t s, int) { return half_.apply(d, s); }},
            {"mask blend", mask_,
             [this](uint16_t d, uint16_t s, int column) {
                 // Only the low five bits of a weight pixel count; columns at or beyond the mask
                 // width, such as 1624, get weight 0.
                 const int weight = column < kMaskWidth ? weights_[column] & 0x1F : 0;
                 return MaskBlendOp::blend(d, s, weight);
             }},
        };
    }

    // The image's own row, where the mask blend finds its mask row.
    const uint16_t* source_row() const { return image_.source()->surface().row(0); }

    std::vector<uint16_t> source_;
    std::vector<uint16_t> weights_;
    // Built from source_, so the reference loops reading source_ or source_row() see the same
    // values the ops read.
    Picture image_;
    CopyOp copy_;
    KeyCopyOp key_copy_;
    ChangeFlagCopyOp change_flag_;
    QuarterBlendOp quarter_;
    HalfBlendOp half_;
    ThreeQuarterBlendOp three_quarter_;
    SolidOnlyOp solid_only_;
    // Adds the half and the quarter share of the destination to edge sources.
    AlphaBlendOp alpha_blend_{AlphaBlendOp::kAddHalf | AlphaBlendOp::kAddQuarter};
    AlphaOp alpha_{128};
    MaskBlendOp mask_;
};

// Each walk is drawn at an even and an odd pixel address, with a guard
// pixel on either side that must stay untouched.
TEST_F(PictureSpans, WrappedAndShiftedSpansMatchThePerPixelLoops) {
    // The widest write is offset 2 plus 2000 pixels, inside 2100. Comparing whole vectors makes
    // every pixel outside the span a guard.
    const std::vector<uint16_t> background = mixed_pixels(2100, 3);
    for (const OpCase& c : ops()) {
        for (const Walk& w : kWalks) {
            for (int offset : {1, 2}) {
                const std::string where =
                    c.name + ", " + w.name + ", offset " + std::to_string(offset);
                std::vector<uint16_t> wrapped(background);
                c.op.copy_span_wrapped(wrapped.data() + offset, source_row(), w.start, w.count,
                                       w.shift, w.wrap_start, w.wrap_end);
                std::vector<uint16_t> want_wrapped(background);
                // The reference works on the tail from the offset on, so its index 0 is the span's
                // first pixel. The tail is then copied back over the expected vector at the same
                // offset.
                std::vector<uint16_t> tail(background.begin() + offset, background.end());
                tail = reference_wrapped(tail, source_row(), w, c.rule);
                std::copy(tail.begin(), tail.end(), want_wrapped.begin() + offset);
                EXPECT_EQ(wrapped, want_wrapped) << where << " (wrapped)";

                std::vector<uint16_t> shifted(background);
                c.op.copy_span_shifted(shifted.data() + offset, source_row(), w.start, w.count,
                                       w.shift);
                // The tail is refilled from the background, so the shifted reference does not
                // start from the wrapped result.
                tail.assign(background.begin() + offset, background.end());
                tail = reference_shifted(tail, source_row(), w, c.rule);
                std::vector<uint16_t> want_shifted(background);
                std::copy(tail.begin(), tail.end(), want_shifted.begin() + offset);
                EXPECT_EQ(shifted, want_shifted) << where << " (shifted)";
            }
        }
    }
}

// The plain span: lengths around the vector widths, at both alignments.
TEST_F(PictureSpans, PlainSpansMatchThePerPixelLoop) {
    // Offset 2 plus the longest span of 511 pixels ends at 513, inside the 600-pixel background,
    // and the source reads end at column 515.
    const std::vector<uint16_t> background = mixed_pixels(600, 4);
    for (const OpCase& c : ops()) {
        for (int count : {1, 2, 7, 8, 15, 16, 17, 31, 33, 64, 100, 511}) {
            for (int offset : {1, 2}) {
                std::vector<uint16_t> got(background);
                // The source x is given both as the offset of the source pointer and as a
                // coordinate. The mask blend uses the coordinate to find its weight, so the rule
                // is given column source_x + n to match.
                const int source_x = 5;
                c.op.copy_span(got.data() + offset, got.data() + offset + count,
                               source_row() + source_x, source_x, 0);
                std::vector<uint16_t> want(background);
                for (int n = 0; n < count; ++n) {
                    want[offset + n] =
                        c.rule(want[offset + n], source_[source_x + n], source_x + n);
                }
                EXPECT_EQ(got, want) << c.name << ", " << count << " pixels, offset " << offset;
            }
        }
    }
}

}  // namespace

}  // namespace foundation
