#pragma once

// What the tests read in the frames of a popup over another program's
// picture (a message's alert over the program in front).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"

namespace alert_frames {

// The rows of the log's frame time in the top-left corner.
inline constexpr int kLogLine = 20;

// Whether two frames are the same below the log's frame time in the
// top-left corner.
inline bool same_below_log_line(const platform::Surface& a, const platform::Surface& b) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = kLogLine; y < a.height; ++y) {
        if (!std::equal(a.row(y), a.row(y) + a.width, b.row(y))) {
            return false;
        }
    }
    return true;
}

// Whether a frame shows a popup over a picture as the popup dimming draws
// it once settled: below the log line, the rows above and below the popup's
// are the picture at half brightness, and the popup stands in the middle.
inline testing::AssertionResult popup_over(const platform::Surface& frame,
                                           const platform::Surface& picture) {
    if (frame.width != picture.width || frame.height != picture.height) {
        return testing::AssertionFailure() << "another size";
    }
    auto dimmed = platform::create_surface(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        std::copy(picture.row(y), picture.row(y) + picture.width, dimmed->row(y));
    }
    foundation::Canvas(dimmed.get())
        .fill({0, 0}, {dimmed->width, dimmed->height}, foundation::FadeOp(128));
    int first = -1;
    int last = -1;
    int lit = 0;  // pixels of the dimmed picture that are not black
    for (int y = kLogLine; y < frame.height; ++y) {
        if (!std::equal(frame.row(y), frame.row(y) + frame.width, dimmed->row(y))) {
            first = first < 0 ? y : first;
            last = y;
        }
        lit += static_cast<int>(std::count_if(dimmed->row(y), dimmed->row(y) + dimmed->width,
                                              [](uint16_t pixel) { return pixel != 0; }));
    }
    if (first < 0) {
        return testing::AssertionFailure() << "no popup";
    }
    for (int y = first; y <= last; ++y) {
        if (frame.row(y)[0] != dimmed->row(y)[0] &&
            frame.row(y)[frame.width - 1] != dimmed->row(y)[frame.width - 1]) {
            return testing::AssertionFailure() << "row " << y << " is not the picture at its edges";
        }
    }
    if (first < frame.height / 8 || last >= frame.height * 7 / 8 || lit < frame.width * 10) {
        return testing::AssertionFailure()
               << "the picture shows in rows " << kLogLine << " to " << first << " and " << last
               << " on; " << lit << " of its pixels are lit";
    }
    return testing::AssertionSuccess();
}

}  // namespace alert_frames
