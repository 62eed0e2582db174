#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/core/Size.h"
#include "framework/foundation/drawing/Photo.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Scales a photo into a box while its decoder delivers it row by row, top
// row first, so that no decoded copy of the whole photo is ever held. Each
// box pixel is the average of the photo pixels its area covers (box filter);
// when the photo is enlarged, the nearest photo pixel. Only the part of the
// fitted rectangle inside the box is computed.
class PhotoScaler {
public:
    // source: the size of the rows the decoder delivers (which may be a reduced
    // decoding of the photo); channels: 3 (RGB) or 4 (straight RGBA, composited
    // over the background). The tables are kept in the room's x0, x1 and sums.
    // The box surface and the room must outlive the scaler.
    PhotoScaler(Size source, int channels, const PhotoFit& fit, platform::Surface& box,
                uint16_t background, PhotoRoom& room);

    // Rows the decoder has to deliver; the rows below are not looked at.
    int rows_needed() const { return rows_needed_; }
    // Takes the next source row (source width x channels bytes).
    void add_row(const uint8_t* row);

private:
    void accumulate(const uint8_t* row);
    void finish_row();

    Size source_;
    int channels_{3};
    PhotoFit fit_;
    platform::Surface& box_;
    int background_[3]{0, 0, 0};
    // Visible fitted columns [column_begin_, column_end_) and rows.
    int column_begin_{0};
    int column_end_{0};
    int row_end_{0};
    // Source column range of each visible fitted column.
    std::vector<int>& x0_;
    std::vector<int>& x1_;
    // Running channel sums of the fitted row being built.
    std::vector<uint64_t>& sums_;
    int next_source_row_{0};
    int fitted_row_{0};
    int rows_needed_{0};
};

}  // namespace foundation
