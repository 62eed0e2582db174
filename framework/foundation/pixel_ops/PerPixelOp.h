#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/foundation/pixel_ops/PixelOp.h"

// The four span loops of a PixelOp, written once around a rule that a row
// chooses, so that every way of reading the source combines pixels
// identically and the rule is inlined into each loop. Derived provides
//     Rule row_rule(int source_y) const                    (copy_span, copy_span_scaled)
//     Rule row_rule_of(const uint16_t* source_row) const   (copy_span_shifted, copy_span_wrapped)
// where a Rule is called as rule(destination, source, source_column) and
// returns the new destination pixel; a rule that ignores the column costs
// nothing for it. Derived must be copyable (for clone).
template <typename Derived>
class SpanLoopOp : public PixelOp {
public:
    void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                   int source_y) const override {
        const auto rule = self().row_rule(source_y);
        const ptrdiff_t count = end - first;
        for (ptrdiff_t i = 0; i < count; ++i) {
            first[i] = rule(first[i], source[i], source_x + static_cast<int>(i));
        }
    }

    void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                          int step, int source_y) const override {
        const auto rule = self().row_rule(source_y);
        // x never starts below 0; unsigned positions spare the sign
        // extensions in the address arithmetic.
        uint32_t position = static_cast<uint32_t>(x);
        const uint32_t stride = static_cast<uint32_t>(step);
        for (; first < end; ++first, position += stride) {
            const uint32_t column = position >> 10;
            *first = rule(*first, source_row[column], static_cast<int>(column));
        }
    }

    void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift) const override {
        const auto rule = self().row_rule_of(source_row);
        const int stop = start + count;
        for (int i = start; i < stop; ++i, ++first) {
            const int column = i >> shift;
            *first = rule(*first, source_row[column], column);
        }
    }

    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override {
        const auto rule = self().row_rule_of(source_row);
        int i = start;
        for (int n = 0; n < count; ++n, ++first) {
            const int column = i >> shift;
            *first = rule(*first, source_row[column], column);
            if (++i == wrap_end) {
                i = wrap_start;
            }
        }
    }

    std::unique_ptr<PixelOp> clone() const override { return std::make_unique<Derived>(self()); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }
};

// The common case: one per-pixel rule for every row and column. Derived
// provides
//     uint16_t apply(uint16_t destination, uint16_t source) const
// returning the new destination pixel, and must be copyable (for clone).
template <typename Derived>
class PerPixelOp : public SpanLoopOp<Derived> {
public:
    auto row_rule(int /*source_y*/) const { return rule(); }
    auto row_rule_of(const uint16_t* /*source_row*/) const { return rule(); }

private:
    auto rule() const {
        return [&op = static_cast<const Derived&>(*this)](uint16_t destination, uint16_t source,
                                                          int /*column*/) {
            return op.apply(destination, source);
        };
    }
};
