#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/foundation/pixel_ops/PixelOp.h"

// The four span loops of a PixelOp generated from one per-pixel rule, so
// that every way of reading the source combines pixels identically and the
// rule is inlined into each loop. Derived provides
//     uint16_t apply(uint16_t destination, uint16_t source) const
// returning the new destination pixel, and must be copyable (for clone).
template <typename Derived>
class PerPixelOp : public PixelOp {
public:
    void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int /*source_x*/,
                   int /*source_y*/) const override {
        const Derived& op = self();
        const ptrdiff_t count = end - first;
        for (ptrdiff_t i = 0; i < count; ++i) {
            first[i] = op.apply(first[i], source[i]);
        }
    }

    void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                          int step, int /*source_y*/) const override {
        const Derived& op = self();
        // x never starts below 0; unsigned positions spare the sign
        // extensions in the address arithmetic.
        uint32_t position = static_cast<uint32_t>(x);
        const uint32_t stride = static_cast<uint32_t>(step);
        for (; first < end; ++first, position += stride) {
            *first = op.apply(*first, source_row[position >> 10]);
        }
    }

    void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift) const override {
        const Derived& op = self();
        const int stop = start + count;
        for (int i = start; i < stop; ++i, ++first) {
            *first = op.apply(*first, source_row[i >> shift]);
        }
    }

    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override {
        const Derived& op = self();
        int i = start;
        for (int n = 0; n < count; ++n, ++first) {
            *first = op.apply(*first, source_row[i >> shift]);
            if (++i == wrap_end) {
                i = wrap_start;
            }
        }
    }

    std::unique_ptr<PixelOp> clone() const override { return std::make_unique<Derived>(self()); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};
