/*
 * Box-filters a photo that arrives row by row into the visible part of its fitted rectangle in the
 * box surface. The constructor clips the fit to the box, turns the RGB565 background into 8-bit
 * channels and fills the room's tables with each visible column's source range. add_row then takes
 * source rows top first. accumulate adds each row into the running sums_, and finish_row turns the
 * sums into RGB565 pixels once a fitted row's source range is complete. Rows after rows_needed()
 * only advance the counter.
 */
#include "framework/foundation/drawing/PhotoScaler.h"

#include <algorithm>

#include "framework/foundation/pixel_ops/Rgb565.h"

namespace foundation {

namespace {

// The source range [begin, end) that fitted pixel i of n covers in a source
// of length m: never empty, so enlarging repeats the nearest pixel.
int range_begin(int i, int n, int m) {
    // The product is taken in 64 bits so that i * m cannot overflow int. Shrinking 10 to 4 gives
    // the ranges [0,2), [2,5), [5,7) and [7,10).
    return static_cast<int>(static_cast<int64_t>(i) * m / n);
}

int range_end(int i, int n, int m) {
    // The max keeps every range at least one pixel long. Enlarging 2 to 5 gives begins 0, 0, 0, 1,
    // 1, so [0,1) is used three times and [1,2) twice.
    return std::max(range_begin(i, n, m) + 1, range_begin(i + 1, n, m));
}

}  // namespace

PhotoScaler::PhotoScaler(Size source, int channels, const PhotoFit& fit, platform::Surface& box,
                         uint16_t background, PhotoRoom& room)
    : source_(source),
      channels_(channels),
      fit_(fit),
      box_(box),
      x0_(room.x0),
      x1_(room.x1),
      sums_(room.sums) {
    // Each RGB565 channel becomes 8 bits by repeating its top bits in the low bits, so 0xFFFF
    // gives 255, 255, 255 and 0 gives 0, 0, 0.
    background_[0] = (background >> 8 & 0xF8) | background >> 13;
    background_[1] = (background >> 3 & 0xFC) | (background >> 9 & 0x03);
    background_[2] = (background << 3 & 0xF8) | (background >> 2 & 0x07);
    column_begin_ = std::max(0, -fit.offset.x);
    // The fit is clipped to the box: an offset.x of -3 with fit width 10 in a box 6 wide keeps
    // fitted columns 3 to 8.
    column_end_ = std::min(fit.size.width, box.width - fit.offset.x);
    fitted_row_ = std::max(0, -fit.offset.y);
    row_end_ = std::min(fit.size.height, box.height - fit.offset.y);
    // Tables a kept room holds from an earlier photo go first.
    x0_.clear();
    x1_.clear();
    sums_.clear();
    if (column_begin_ >= column_end_ || fitted_row_ >= row_end_ || source.width < 1 ||
        source.height < 1) {
        return;
    }
    const size_t columns = static_cast<size_t>(column_end_ - column_begin_);
    x0_.reserve(columns);
    x1_.reserve(columns);
    for (int x = column_begin_; x < column_end_; ++x) {
        x0_.push_back(range_begin(x, fit.size.width, source.width));
        x1_.push_back(range_end(x, fit.size.width, source.width));
    }
    sums_.assign(3 * x0_.size(), 0);
    // Source rows past the range of the last visible fitted row never contribute, so the decoder
    // can stop there.
    rows_needed_ = range_end(row_end_ - 1, fit.size.height, source.height);
}

void PhotoScaler::add_row(const uint8_t* row) {
    const int y = next_source_row_++;
    // A source row may feed several fitted rows when the photo is enlarged.
    while (fitted_row_ < row_end_) {
        const int begin = range_begin(fitted_row_, fit_.size.height, source_.height);
        const int end = range_end(fitted_row_, fit_.size.height, source_.height);
        // When fitted rows above the box are clipped away, fitted_row_ starts below them, and
        // source rows before its range are ignored.
        if (y < begin) {
            return;
        }
        accumulate(row);
        // Shrinking needs several source rows for each fitted row, so the sums wait for the rest
        // of the range.
        if (y + 1 < end) {
            return;
        }
        finish_row();
    }
}

void PhotoScaler::accumulate(const uint8_t* row) {
    for (size_t i = 0; i < x0_.size(); ++i) {
        uint64_t* sum = &sums_[3 * i];
        for (int x = x0_[i]; x < x1_[i]; ++x) {
            const uint8_t* pixel = row + static_cast<ptrdiff_t>(x) * channels_;
            // Translucent pixels are blended over the background with rounding: alpha 128 on 255
            // over black gives (32640 + 127) / 255 = 128.
            if (channels_ == 4 && pixel[3] != 255) {
                const int alpha = pixel[3];
                for (int c = 0; c < 3; ++c) {
                    sum[c] += static_cast<uint64_t>(
                        (pixel[c] * alpha + background_[c] * (255 - alpha) + 127) / 255);
                }
            } else {
                sum[0] += pixel[0];
                sum[1] += pixel[1];
                sum[2] += pixel[2];
            }
        }
    }
}

void PhotoScaler::finish_row() {
    const int rows = range_end(fitted_row_, fit_.size.height, source_.height) -
                     range_begin(fitted_row_, fit_.size.height, source_.height);
    uint16_t* out = box_.row(fit_.offset.y + fitted_row_) + fit_.offset.x;
    for (size_t i = 0; i < x0_.size(); ++i) {
        // Each source pixel of the column range and the row range was added once, so the mean is
        // the rounded sum over count. A sum of 5 over a count of 2 gives 3.
        const uint64_t count = static_cast<uint64_t>(x1_[i] - x0_[i]) * rows;
        uint64_t* sum = &sums_[3 * i];
        out[column_begin_ + static_cast<int>(i)] =
            rgb565(static_cast<int>((sum[0] + count / 2) / count),
                   static_cast<int>((sum[1] + count / 2) / count),
                   static_cast<int>((sum[2] + count / 2) / count));
        // Cleared so that the next fitted row starts its sums at zero.
        sum[0] = sum[1] = sum[2] = 0;
    }
    ++fitted_row_;
}

}  // namespace foundation
