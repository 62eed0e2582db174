/*
 * Each pixel op's rule is checked on key, solid and edge pixels, with expected values worked by
 * hand. The plain, scaled, shifted and wrapped span forms and a clone must all give the same
 * result for one pixel. Further tests cover how AlphaBlendOp's flags pick the destination shares
 * it adds, and how AlphaOp maps an alpha value to one of five shared level ops. Others cover how
 * the scaled, shifted and wrapped forms step through a source row, and require a copy onto an
 * overlapping row to match a copy through a separate buffer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <memory>

#include "framework/foundation/pixel_ops/AlphaBlendOp.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"

namespace foundation {

// Expected values are worked out by hand from the per-pixel rules:
//   quarter share (d & 0xE79F) >> 2, half share (d & 0xF7DF) >> 1,
//   three quarters h + ((h & 0xF7DF) >> 1) with h the half share.
// For d = 0xFFFF the shares are 0x39E7, 0x7BEF and 0x7BEF + 0x39E7 = 0xB5D6.

namespace {

// Shared const op instances; every call below goes through const member functions, so one instance
// serves all cases.
const CopyOp copy_op;
const KeyCopyOp key_copy;
const QuarterBlendOp quarter;
const HalfBlendOp half;
const ThreeQuarterBlendOp three_quarter;
const SolidOnlyOp solid_only;
const AlphaBlendOp alpha_blend;
const ChangeFlagCopyOp change_flag;

// One rule check: the op, the destination and source pixels, and the pixel every span form and the
// clone must produce.
struct Case {
    const char* name;
    const PixelOp& op;
    uint16_t destination;
    uint16_t source;
    uint16_t want;
};

// Runs one pixel through each of the four span forms and returns the
// results, which must all agree.
struct SpanResults {
    uint16_t plain, scaled, shifted, wrapped;
};

// Each form is steered to read row[1], and the guard values on either side would show up if a form
// picked the wrong column. The scaled form takes 10-bit fixed-point positions, so 1 << 10 is
// column 1. The shifted form reads column 2 >> 1 = 1. The wrapped form starts at 1 inside a wrap
// range of 0 to 3.
SpanResults run_spans(const PixelOp& op, uint16_t destination, uint16_t source) {
    const uint16_t row[3] = {0x1111, source, 0x2222};
    // All four results start as the destination pixel, because the rules that keep the destination
    // must leave exactly that value.
    SpanResults r{destination, destination, destination, destination};
    op.copy_span(&r.plain, &r.plain + 1, &row[1], 1, 0);
    op.copy_span_scaled(&r.scaled, &r.scaled + 1, row, 1 << 10, 1 << 10, 0);
    op.copy_span_shifted(&r.shifted, row, 2, 1, 1);
    op.copy_span_wrapped(&r.wrapped, row, 1, 1, 0, 0, 3);
    return r;
}

void check(const Case& c) {
    const SpanResults r = run_spans(c.op, c.destination, c.source);
    EXPECT_EQ(r.plain, c.want) << c.name << " (copy_span)";
    EXPECT_EQ(r.scaled, c.want) << c.name << " (copy_span_scaled)";
    EXPECT_EQ(r.shifted, c.want) << c.name << " (copy_span_shifted)";
    EXPECT_EQ(r.wrapped, c.want) << c.name << " (copy_span_wrapped)";
    uint16_t cloned = c.destination;
    // The clone is handed the source pixel directly, with source x 0, and must apply the same rule
    // as the op it came from.
    c.op.clone()->copy_span(&cloned, &cloned + 1, &c.source, 0, 0);
    EXPECT_EQ(cloned, c.want) << c.name << " (clone)";
}

}  // namespace

// On the key, every blend, key copy and solid only leave the destination alone. Copy and alpha
// blend write the key through, and change flag copy writes it with the 0x0020 bit set, since it
// differs from the destination.
TEST(PixelOpRules, KeyPixels) {
    const Case cases[] = {
        {"copy copies the key", copy_op, 0x1234, 0xF81F, 0xF81F},
        {"key copy keeps d", key_copy, 0x1234, 0xF81F, 0x1234},
        {"quarter keeps d", quarter, 0x1234, 0xF81F, 0x1234},
        {"half keeps d", half, 0x1234, 0xF81F, 0x1234},
        {"three quarters keeps d", three_quarter, 0x1234, 0xF81F, 0x1234},
        {"solid only keeps d", solid_only, 0x1234, 0xF81F, 0x1234},
        {"alpha blend cuts out", alpha_blend, 0x1234, 0xF81F, 0xF81F},
        {"change flag marks the change", change_flag, 0x1234, 0xF81F, 0xF83F},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// A solid source replaces the destination in every op but alpha blend, which keeps the destination
// and sets its 0x0020 bit; 0x1234 already has that bit, so it comes back unchanged.
TEST(PixelOpRules, SolidPixels) {
    // 0x07E0 has the solid bit (lowest green bit) set; 0x1010 lacks it.
    const Case cases[] = {
        {"copy", copy_op, 0x1010, 0x07E0, 0x07E0},
        {"key copy", key_copy, 0x1010, 0x07E0, 0x07E0},
        {"quarter replaces", quarter, 0x1010, 0x07E0, 0x07E0},
        {"half replaces", half, 0x1010, 0x07E0, 0x07E0},
        {"three quarters replaces", three_quarter, 0x1010, 0x07E0, 0x07E0},
        {"solid only replaces", solid_only, 0x1010, 0x07E0, 0x07E0},
        {"alpha blend keeps and flags d", alpha_blend, 0x1010, 0x07E0, 0x1030},
        {"alpha blend on flagged d", alpha_blend, 0x1234, 0x07E0, 0x1234},
        {"change flag, already flagged", change_flag, 0x1010, 0x07E0, 0x07E0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// An edge source gets the op's share of the destination added. Three quarters of 0x1010 is 0x0808
// + 0x0004 = 0x080C, and adding 0x0841 gives 0x104D. Sums wrap at 16 bits, so 0x7BEF + 0x9000 =
// 0x10BEF leaves 0x0BEF. Change flag copy sets 0x0020 only when the source differs from the
// destination.
TEST(PixelOpRules, EdgePixels) {
    const Case cases[] = {
        {"copy", copy_op, 0xFFFF, 0x0000, 0x0000},
        {"key copy", key_copy, 0xFFFF, 0x0000, 0x0000},
        {"quarter of white", quarter, 0xFFFF, 0x0000, 0x39E7},
        {"half of white", half, 0xFFFF, 0x0000, 0x7BEF},
        {"three quarters of white", three_quarter, 0xFFFF, 0x0000, 0xB5D6},
        {"quarter of 0x1010", quarter, 0x1010, 0x0841, 0x0845},
        {"half of 0x1010", half, 0x1010, 0x0841, 0x1049},
        {"three quarters of 0x1010", three_quarter, 0x1010, 0x0841, 0x104D},
        {"solid only skips", solid_only, 0xFFFF, 0x0000, 0xFFFF},
        {"alpha blend, no flags", alpha_blend, 0xFFFF, 0x0841, 0x0841},
        {"change flag, same pixel", change_flag, 0x1000, 0x1000, 0x1000},
        {"change flag, new pixel", change_flag, 0x0000, 0x1000, 0x1020},
        // Full blue plus half of white's blue overflows into green, and the
        // carry is kept: the artwork is made so that it does not happen.
        {"quarter carries blue into green", quarter, 0xFFFF, 0x001F, 0x3A06},
        {"half carries blue into green", half, 0xFFFF, 0x001F, 0x7C0E},
        {"half carries out of red", half, 0xFFFF, 0x9000, 0x0BEF},
        {"three quarters carries", three_quarter, 0xFFFF, 0x5000, 0x05D6},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Each destination share whose flag is set is added to the source in 16-bit arithmetic: 0x100
// whole, 0x80 half, 0x40 quarter. With all three, 0xFFFF + 0x7BEF + 0x39E7 wraps to 0xB5D5, and
// 0xFFFF + 0x0001 wraps to 0. Other bits have no effect.
TEST(PixelOpRules, AlphaBlendFlags) {
    struct FlagCase {
        const char* name;
        uint32_t flags;
        uint16_t destination, source, want;
    };
    const FlagCase cases[] = {
        {"none", 0, 0xFFFF, 0x0000, 0x0000},
        {"whole", 0x100, 0xFFFF, 0x0000, 0xFFFF},
        {"half", 0x80, 0xFFFF, 0x0000, 0x7BEF},
        {"quarter", 0x40, 0xFFFF, 0x0000, 0x39E7},
        {"all three wrap", 0x1C0, 0xFFFF, 0x0000, 0xB5D5},
        {"whole wraps to zero", 0x100, 0xFFFF, 0x0001, 0x0000},
        {"other bits ignored", 0x3F, 0xFFFF, 0x0841, 0x0841},
    };
    for (const FlagCase& c : cases) {
        const AlphaBlendOp op(c.flags);
        check({c.name, op, c.destination, c.source, c.want});
    }
}

// Alpha picks a level in bands of 64. Anything below 64, negatives and INT_MIN included, is level
// 0, and anything from 256 up, INT_MAX included, is level 4. At every level the key over 0x1234
// keeps the destination.
TEST(PixelOpRules, AlphaOpChoosesLevelAtConstruction) {
    // An edge pixel 0x0000 over white at each level: key copy, quarter,
    // half, three quarters, solid only.
    constexpr uint16_t kByLevel[] = {0x0000, 0x39E7, 0x7BEF, 0xB5D6, 0xFFFF};
    struct AlphaCase {
        const char* name;
        int alpha;
        int level;
    };
    const AlphaCase cases[] = {
        {"negative", -1, 0}, {"most negative", INT_MIN, 0},
        {"zero", 0, 0},      {"63", 63, 0},
        {"64", 64, 1},       {"127", 127, 1},
        {"128", 128, 2},     {"191", 191, 2},
        {"192", 192, 3},     {"255", 255, 3},
        {"256", 256, 4},     {"largest", INT_MAX, 4},
    };
    for (const AlphaCase& c : cases) {
        const AlphaOp op(c.alpha);
        EXPECT_EQ(op.level(), c.level) << c.name;
        // Every AlphaOp of a level forwards to the same shared level op, compared here by address.
        EXPECT_EQ(&op.target(), &AlphaOp::level_op(c.level)) << c.name;
        check({c.name, op, 0xFFFF, 0x0000, kByLevel[c.level]});
        check({c.name, op, 0x1234, 0xF81F, 0x1234});
    }
}

// Scaled positions are 10-bit fixed point: from 1536 (1.5) by 512 (0.5), positions 1.5, 2.0, 2.5,
// 3.0, 3.5, 4.0 read columns 1, 2, 2, 3, 3, 4. Wrapped from 3 with shift 1 between 2 and 6 steps
// 3, 4, 5, 2, 3, 4, which read columns 1, 2, 2, 1, 1, 2.
TEST(PixelOpRules, SpanFormsWalkTheSource) {
    const uint16_t row[5] = {10, 11, 12, 13, 14};
    struct SpanCase {
        const char* name;
        void (*run)(uint16_t* out, const uint16_t* row);
        uint16_t want[6];
    };
    const SpanCase cases[] = {
        {"scaled by a half step from 1.5",
         [](uint16_t* out, const uint16_t* r) {
             copy_op.copy_span_scaled(out, out + 6, r, 1536, 512, 0);
         },
         {11, 12, 12, 13, 13, 14}},
        {"scaled by one step from 1.5",
         [](uint16_t* out, const uint16_t* r) {
             copy_op.copy_span_scaled(out, out + 4, r, 1536, 1024, 0);
         },
         {11, 12, 13, 14, 0, 0}},
        {"scaled by a third step, unrolled and tail",
         [](uint16_t* out, const uint16_t* r) {
             copy_op.copy_span_scaled(out, out + 6, r, 0, 341, 0);
         },
         {10, 10, 10, 10, 11, 11}},
        {"shifted by one from 1",
         [](uint16_t* out, const uint16_t* r) { copy_op.copy_span_shifted(out, r, 1, 6, 1); },
         {10, 11, 11, 12, 12, 13}},
        {"wrapped between 1 and 4 from 2",
         [](uint16_t* out, const uint16_t* r) { copy_op.copy_span_wrapped(out, r, 2, 6, 0, 1, 4); },
         {12, 13, 11, 12, 13, 11}},
        {"wrapped and shifted",
         [](uint16_t* out, const uint16_t* r) { copy_op.copy_span_wrapped(out, r, 3, 6, 1, 2, 6); },
         {11, 12, 12, 11, 11, 12}},
        {"key copy scaled skips keys",
         [](uint16_t* out, const uint16_t* r) {
             const uint16_t keyed[2] = {kKeyColour, r[4]};
             // Steps of 342 give positions 0, 342, 684, 1026, 1368, 1710. The first three fall on
             // the key and are skipped; the last three read keyed[1], which is 14.
             key_copy.copy_span_scaled(out, out + 6, keyed, 0, 342, 0);
         },
         {0, 0, 0, 14, 14, 14}},
    };
    for (const SpanCase& c : cases) {
        // Pixels a form does not write stay 0, which is how the four-pixel span and the skipped
        // keys show up in the expectations.
        uint16_t out[6] = {};
        c.run(out, row);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(out[i], c.want[i]) << c.name << " pixel " << i;
        }
    }
}

// The expected row is what a copy through a separate buffer gives; a loop reading values it had
// already written would fill the row with 1.
TEST(PixelOpRules, CopySpanOfAWholeRow) {
    uint16_t row[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Copying a row onto itself shifted by one keeps every value.
    copy_op.copy_span(row + 1, row + 9, row, 0, 0);
    const uint16_t want[9] = {1, 1, 2, 3, 4, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(row[i], want[i]) << i;
    }
}

}  // namespace foundation
