#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/foundation/pixel_ops/SourceRuns.h"

namespace foundation {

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
        shifted_loop(first, source_row, self().row_rule_of(source_row), start, count, shift);
    }

    // The wrapped walk as its few unwrapped stretches.
    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override {
        const auto rule = self().row_rule_of(source_row);
        for_wrapped_runs(start, count, wrap_start, wrap_end, [&](int i, int n) {
            shifted_loop(first, source_row, rule, i, n, shift);
            first += n;
        });
    }

    std::unique_ptr<PixelOp> clone() const override { return std::make_unique<Derived>(self()); }

private:
    const Derived& self() const { return static_cast<const Derived&>(*this); }

    template <typename Rule>
    static void shifted_loop(uint16_t* first, const uint16_t* source_row, const Rule& rule,
                             int start, int count, int shift) {
        const int stop = start + count;
        for (int i = start; i < stop; ++i, ++first) {
            const int column = i >> shift;
            *first = rule(*first, source_row[column], column);
        }
    }
};

// The common case: one per-pixel rule for every row and column. Derived
// provides
//     uint16_t apply(uint16_t destination, uint16_t source) const
// returning the new destination pixel, and must be copyable (for clone).
// Without a column to follow, every span becomes contiguous runs of
// source pixels: a shifted span is read from its pixels repeated into a
// buffer (a wrapped one repeats its period once), and each run goes
// through span, which vectorises the rule. Derived may hide span with a
// faster loop of the same result, and set kCopiesSource when the result
// is the source pixel itself, so that repeated pixels are written straight
// to the destination.
template <typename Derived>
class PerPixelOp : public SpanLoopOp<Derived> {
public:
    static constexpr bool kCopiesSource = false;

    auto row_rule(int /*source_y*/) const { return rule(); }
    auto row_rule_of(const uint16_t* /*source_row*/) const { return rule(); }

    void span(uint16_t* destination, const uint16_t* source, ptrdiff_t count) const {
        apply_span_dispatched(self(), destination, source, count);
    }

    void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int /*source_x*/,
                   int /*source_y*/) const override {
        if (end > first) {
            self().span(first, source, end - first);
        }
    }

    void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift) const override {
        shifted_run(first, source_row, start, count, shift);
    }

    void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start, int count,
                           int shift, int wrap_start, int wrap_end) const override {
        const int period = wrap_end - wrap_start;
        if (shift > 0 && count > 0 && start >= wrap_start && start < wrap_end &&
            period <= kBuffer) {
            uint16_t tile[kBuffer];
            repeat_pixels(tile, source_row, wrap_start, period, shift);
            for_wrapped_runs(start, count, wrap_start, wrap_end, [&](int i, int n) {
                self().span(first, tile + (i - wrap_start), n);
                first += n;
            });
            return;
        }
        for_wrapped_runs(start, count, wrap_start, wrap_end, [&](int i, int n) {
            shifted_run(first, source_row, i, n, shift);
            first += n;
        });
    }

private:
    // Pixels of repeated source a span reads at a time (1 KB of stack).
    static constexpr int kBuffer = 512;

    const Derived& self() const { return static_cast<const Derived&>(*this); }

    // Destination pixel k takes source_row[(i + k) >> shift].
    void shifted_run(uint16_t* first, const uint16_t* source_row, int i, int n, int shift) const {
        if (shift == 0) {
            if (n > 0) {
                self().span(first, source_row + i, n);
            }
            return;
        }
        if constexpr (Derived::kCopiesSource) {
            repeat_pixels(first, source_row, i, n, shift);
        } else {
            uint16_t repeated[kBuffer];
            while (n > 0) {
                const int chunk = std::min(n, kBuffer);
                repeat_pixels(repeated, source_row, i, chunk, shift);
                self().span(first, repeated, chunk);
                first += chunk;
                i += chunk;
                n -= chunk;
            }
        }
    }

    auto rule() const {
        return [&op = static_cast<const Derived&>(*this)](uint16_t destination, uint16_t source,
                                                          int /*column*/) {
            return op.apply(destination, source);
        };
    }
};

}  // namespace foundation
