#pragma once

#include <cstdint>
#include <memory>

namespace foundation {

// How source pixels combine with destination pixels, one span (a run of
// pixels in one row) at a time. The raster loops clip whole rectangles and
// make one virtual call per row; each operation runs its per-pixel rule in a
// tight loop. Operations keep no state while drawing, so one instance may be
// shared and passed as a temporary.
class PixelOp {
public:
    virtual ~PixelOp() = default;

    // One source pixel per destination pixel. source_x and source_y are the
    // source coordinates of the first pixel, for operations that read a
    // second picture at the same place.
    virtual void copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int source_x,
                           int source_y) const = 0;

    // Destination pixel i takes source_row[x >> 10], then x += step (10.10
    // fixed point). x and step are not negative.
    virtual void copy_span_scaled(uint16_t* first, uint16_t* end, const uint16_t* source_row, int x,
                                  int step, int source_y) const = 0;

    // For i from start to start + count - 1 the next destination pixel takes
    // source_row[i >> shift]: each source pixel repeated 2^shift times. The
    // destination is not part of the source row (a picture is never drawn
    // onto its own pixels), so the source may be read ahead.
    virtual void copy_span_shifted(uint16_t* first, const uint16_t* source_row, int start,
                                   int count, int shift) const = 0;

    // As copy_span_shifted, but i goes back to wrap_start whenever it reaches
    // wrap_end after a pixel (tiling).
    virtual void copy_span_wrapped(uint16_t* first, const uint16_t* source_row, int start,
                                   int count, int shift, int wrap_start, int wrap_end) const = 0;

    // A new operation of the same kind with the same settings.
    virtual std::unique_ptr<PixelOp> clone() const = 0;
};

}  // namespace foundation
