/*
 * Picks AlphaOp's level from an alpha, binds target_ to one shared operation per level, and
 * forwards each span copy to it unchanged; clone copies both.
 */
#include "framework/foundation/pixel_ops/BlendOps.h"

#include <algorithm>

#include "framework/foundation/pixel_ops/CopyOps.h"

namespace foundation {

namespace {

// Division truncates toward zero, so alpha 200 gives 3 (ThreeQuarterBlendOp), 256 and above clamp
// to 4, and any alpha below 64 gives 0.
int level_of(int alpha) {
    return std::clamp(alpha / 64, 0, 4);
}

}  // namespace

// level_ is declared before target_, so it is initialized first and level_op reads its value.
AlphaOp::AlphaOp(int alpha) : level_(level_of(alpha)), target_(level_op(level_)) {}

const PixelOp& AlphaOp::level_op(int level) {
    // Function-local statics are built once, thread-safely, and live until exit, so the references
    // held by every AlphaOp and its clones stay valid.
    static const KeyCopyOp key_copy;
    static const QuarterBlendOp quarter;
    static const HalfBlendOp half;
    static const ThreeQuarterBlendOp three_quarter;
    static const SolidOnlyOp solid_only;
    static const PixelOp* const levels[] = {&key_copy, &quarter, &half, &three_quarter,
                                            &solid_only};
    return *levels[std::clamp(level, 0, 4)];
}

void AlphaOp::copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                        int source_y) const {
    target_.copy_span(first, end, source, source_x, source_y);
}

void AlphaOp::copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                               int step, int source_y) const {
    target_.copy_span_scaled(first, end, source_row, x, step, source_y);
}

void AlphaOp::copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                                int shift) const {
    target_.copy_span_shifted(first, source_row, start, count, shift);
}

void AlphaOp::copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                                int shift, int wrap_start, int wrap_end) const {
    target_.copy_span_wrapped(first, source_row, start, count, shift, wrap_start, wrap_end);
}

std::unique_ptr<PixelOp> AlphaOp::clone() const {
    return std::make_unique<AlphaOp>(*this);
}

}  // namespace foundation
