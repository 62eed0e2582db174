/*
 * Holds a picture's pixels and draws them as a clipped nine-patch. draw checks the points again,
 * clamps the canvas clip to the target and lets nine_patch_axis plan both axes. For each
 * destination row it then asks RowWalk for the picture row and copies up to three spans through
 * the PixelOp: the start and end borders shifted, and the middle wrapped between p1.x and p2.x.
 * to_mask rewrites the pixels in place, so every sharing picture sees the change.
 */
#include "framework/foundation/drawing/PictureSource.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/NinePatchAxis.h"
#include "framework/foundation/pixel_ops/PixelOp.h"
#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

namespace {

bool axis_fits(int size, int p0, int p1, int p2, int p3, int shift) {
    // The bound is shifted in 64 bits because size << 16 can exceed int. A width of 10 with shift
    // 1 allows p3 up to 20.
    return p0 >= 0 && p0 <= p1 && p1 < p2 && p2 <= p3 && int64_t{p3} <= (int64_t{size} << shift);
}

// The picture row (before the shift) of destination row i of the plan.
class RowWalk {
public:
    RowWalk(const NinePatchAxis& rows, int p1, int p2)
        : rows_(rows), p1_(p1), p2_(p2), middle_(p1 + rows.phase) {}

    // Must be called once for each destination row, in order, as index_ counts the rows through
    // the start border, the middle and the end border. The middle begins at p1 + phase and wraps
    // to p1 on reaching p2, so p1 2, p2 5 and phase 1 give 3, 4, 2, 3, 4 and so on.
    int next() {
        const int i = index_++;
        if (i < rows_.start_length) {
            return rows_.start_source + i;
        }
        if (i < rows_.start_length + rows_.middle_length) {
            const int row = middle_;
            if (++middle_ == p2_) {
                middle_ = p1_;
            }
            return row;
        }
        // End-border rows run on from end_source.
        return rows_.end_source + (i - rows_.start_length - rows_.middle_length);
    }

private:
    const NinePatchAxis& rows_;
    int p1_{0};
    int p2_{0};
    int middle_{0};
    int index_{0};
};

}  // namespace

PictureSource::PictureSource(WString name, std::unique_ptr<platform::Surface> surface)
    : name_(std::move(name)), surface_(std::move(surface)) {
    if (!surface_) {
        // A 0 x 0 placeholder lets size(), draw and to_mask use the surface without a null check.
        surface_ = std::make_unique<platform::Surface>(0, 0);
    }
}

PictureSource::~PictureSource() = default;

Size PictureSource::size() const {
    return {surface_->width, surface_->height};
}

bool PictureSource::points_fit(Size size, Point p0, Point p1, Point p2, Point p3, int shift) {
    return shift >= 0 && shift <= kMaxPictureShift &&
           axis_fits(size.width, p0.x, p1.x, p2.x, p3.x, shift) &&
           axis_fits(size.height, p0.y, p1.y, p2.y, p3.y, shift);
}

void PictureSource::draw(const Canvas& canvas, Point position, Size size, Point p0, Point p1,
                         Point p2, Point p3, bool /*flag*/, int shift, const PixelOp& op) const {
    platform::Surface* target = canvas.surface();
    // The points are checked again because draw can be called with any points, not only those of a
    // checked picture.
    if (!target || !points_fit(this->size(), p0, p1, p2, p3, shift)) {
        return;
    }
    // The clip is clamped to the target, so no row or column outside the surface is written.
    const int left = std::max(0, canvas.clip_left());
    const int top = std::max(0, canvas.clip_top());
    const int right = std::min(target->width, canvas.clip_right());
    const int bottom = std::min(target->height, canvas.clip_bottom());
    NinePatchAxis columns;
    NinePatchAxis rows;
    // A false plan on either axis ends the draw with nothing written.
    if (!nine_patch_axis(position.x, size.width, p0.x, p1.x, p2.x, p3.x, left, right, columns) ||
        !nine_patch_axis(position.y, size.height, p0.y, p1.y, p2.y, p3.y, top, bottom, rows)) {
        return;
    }
    RowWalk walk(rows, p1.y, p2.y);
    const int middle_start = p1.x + columns.phase;
    for (int i = 0; i < rows.length(); ++i) {
        // The shift maps picture rows to source rows: with shift 1, picture rows 6 and 7 both read
        // source row 3.
        const uint16_t* source = surface_->row(walk.next() >> shift);
        uint16_t* destination = target->row(rows.start + i) + columns.start;
        if (columns.start_length > 0) {
            op.copy_span_shifted(destination, source, columns.start_source, columns.start_length,
                                 shift);
            // Each span advances the destination so that the three spans lie side by side.
            destination += columns.start_length;
        }
        if (columns.middle_length > 0) {
            op.copy_span_wrapped(destination, source, middle_start, columns.middle_length, shift,
                                 p1.x, p2.x);
            destination += columns.middle_length;
        }
        if (columns.end_length > 0) {
            op.copy_span_shifted(destination, source, columns.end_source, columns.end_length,
                                 shift);
        }
    }
}

void PictureSource::to_mask() {
    for (int y = 0; y < surface_->height; ++y) {
        uint16_t* row = surface_->row(y);
        for (int x = 0; x < surface_->width; ++x) {
            if (!is_key(row[x])) {
                // 0xF820 keeps bits 15 to 11 and bit 5, while key pixels stay as they are.
                row[x] &= 0xF820;
            }
        }
    }
}

const WString& PictureSource::name() const {
    return name_;
}

}  // namespace foundation
