#pragma once

#include <cstdint>

#include "framework/foundation/pixel_ops/FillOp.h"

namespace foundation {

// d = colour.
class SolidFillOp final : public FillOp {
public:
    explicit SolidFillOp(uint16_t colour) : colour_(colour) {}

    void fill_span(uint16_t* first, uint16_t* end) const override;
    uint16_t colour() const { return colour_; }

private:
    uint16_t colour_{0};
};

// Darkens towards black: d = d x k / 16 with k = (level + 8) / 16 clamped to
// 0 .. 16, in packed shifts and adds. Level 256 leaves pixels unchanged, 128
// halves them. The span code for k is chosen once, here.
class FadeOp final : public FillOp {
public:
    explicit FadeOp(int level);

    void fill_span(uint16_t* first, uint16_t* end) const override;
    int k() const { return k_; }

    using SpanFunction = void (*)(uint16_t* first, uint16_t* end);

private:
    int k_{16};
    SpanFunction span_{nullptr};
};

}  // namespace foundation
