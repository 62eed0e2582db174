/*
 * Clips fill, copy and scaled-copy rectangles against the canvas clip, the destination surface
 * and, for copies, the source surface, then hands each remaining row to the operation as one span.
 * Clipping runs on 64-bit copies of positions and sizes through cut_start and cut_end. For copies,
 * whatever is cut from one side's start also moves the other side's start, so source and
 * destination pixels stay paired.
 */
#include "framework/foundation/pixel_ops/Raster.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/FillOp.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// The part of the destination drawing may touch: the clip, cut to the surface.
struct Limits {
    int left;
    int top;
    int right;
    int bottom;
};

// Right and bottom are exclusive ends, so a span ends at most at the surface's last column and
// row.
Limits limits_of(const Canvas& canvas) {
    const platform::Surface& surface = *canvas.surface();
    return {std::max(canvas.clip_left(), 0), std::max(canvas.clip_top(), 0),
            std::min(canvas.clip_right(), surface.width),
            std::min(canvas.clip_bottom(), surface.height)};
}

// The loops work in 64 bits so that no position or size an int can hold
// overflows while being cut.

// Moves a start below a limit up to it, shortening the length by as much (to
// no less than 0) and returning the cut.
int64_t cut_start(int64_t& start, int64_t& length, int64_t limit) {
    if (start >= limit) {
        return 0;
    }
    // Example: start -3, length 10, limit 0 give a cut of 3, length 7 and start 0.
    const int64_t cut = limit - start;
    length = std::max<int64_t>(length - cut, 0);
    start = limit;
    return cut;
}

// Shortens a length so that start + length stays within the limit.
void cut_end(int64_t start, int64_t& length, int64_t limit) {
    // Example: start 5, length 10, limit 12 leave length 7; a start at or past the limit leaves 0.
    length = std::clamp<int64_t>(limit - start, 0, length);
}

}  // namespace

void fill(const Canvas& destination, Point position, Size size, const FillOp& op) {
    platform::Surface* surface = destination.surface();
    if (!surface || size.width < 1 || size.height < 1) {
        return;
    }
    const Limits limits = limits_of(destination);
    int64_t x = position.x;
    int64_t y = position.y;
    int64_t width = size.width;
    int64_t height = size.height;
    // A fill has no source, so the amounts cut are dropped.
    cut_start(x, width, limits.left);
    cut_start(y, height, limits.top);
    cut_end(x, width, limits.right);
    cut_end(y, height, limits.bottom);
    if (width < 1 || height < 1) {
        return;
    }
    for (int64_t row = y; row < y + height; ++row) {
        uint16_t* first = surface->row(static_cast<int>(row)) + x;
        op.fill_span(first, first + width);
    }
}

void blit(const Canvas& destination, Point position, const platform::Surface& source,
          Point source_position, Size source_size, const PixelOp& op) {
    platform::Surface* surface = destination.surface();
    if (!surface) {
        return;
    }
    int64_t x = position.x;
    int64_t y = position.y;
    int64_t sx = source_position.x;
    int64_t sy = source_position.y;
    int64_t width = source_size.width;
    int64_t height = source_size.height;
    // Source cuts come first and move the destination. Example: sx -4 and x 10 become sx 0 and x
    // 14, with width 4 shorter.
    x += cut_start(sx, width, 0);
    y += cut_start(sy, height, 0);
    cut_end(sx, width, source.width);
    cut_end(sy, height, source.height);

    const Limits limits = limits_of(destination);
    // Then destination cuts move the source the same way, keeping each destination pixel on its
    // source pixel.
    sx += cut_start(x, width, limits.left);
    sy += cut_start(y, height, limits.top);
    cut_end(x, width, limits.right);
    cut_end(y, height, limits.bottom);
    if (width < 1 || height < 1) {
        return;
    }
    for (int64_t row = 0; row < height; ++row) {
        uint16_t* first = surface->row(static_cast<int>(y + row)) + x;
        // The source coordinates go along for operations that read a second picture at the same
        // place.
        op.copy_span(first, first + width, source.row(static_cast<int>(sy + row)) + sx,
                     static_cast<int>(sx), static_cast<int>(sy + row));
    }
}

void stretch_blit(const Canvas& destination, Point position, Size size,
                  const platform::Surface& source, Point source_position, Size source_size,
                  const PixelOp& op) {
    platform::Surface* surface = destination.surface();
    if (!surface || size.width < 1 || size.height < 1) {
        return;
    }
    const int sx = source_position.x;
    const int sy = source_position.y;
    // An empty source rectangle has no pixel to sample, so it draws nothing
    // rather than reading past its edge.
    if (sx < 0 || sy < 0 || source_size.width < 1 || source_size.height < 1 ||
        static_cast<int64_t>(sx) + source_size.width > source.width ||
        static_cast<int64_t>(sy) + source_size.height > source.height) {
        return;
    }
    // The step is source pixels per destination pixel in 10.10 fixed point. Example: a source
    // width of 100 drawn 200 wide gives (100 << 10) / 200 = 512, half a source pixel per
    // destination pixel.
    const int x_step = (source_size.width << 10) / size.width;
    const int y_step = (source_size.height << 10) / size.height;
    int64_t x_start = static_cast<int64_t>(sx) << 10;
    int64_t y_fixed = static_cast<int64_t>(sy) << 10;

    const Limits limits = limits_of(destination);
    int64_t x = position.x;
    int64_t y = position.y;
    int64_t width = size.width;
    int64_t height = size.height;
    // Each destination column or row cut away advances sampling by one step. Example: 3 columns
    // cut at step 512 move x_start by 1536, one and a half source pixels.
    x_start += cut_start(x, width, limits.left) * x_step;
    y_fixed += cut_start(y, height, limits.top) * y_step;
    cut_end(x, width, limits.right);
    cut_end(y, height, limits.bottom);
    if (width < 1 || height < 1) {
        return;
    }
    for (int64_t row = y; row < y + height; ++row, y_fixed += y_step) {
        // The integer part of the fixed-point position picks the source row for this destination
        // row.
        const int source_row = static_cast<int>(y_fixed >> 10);
        uint16_t* first = surface->row(static_cast<int>(row)) + x;
        op.copy_span_scaled(first, first + width, source.row(source_row), static_cast<int>(x_start),
                            x_step, source_row);
    }
}

}  // namespace foundation
