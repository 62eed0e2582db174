#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Photos with more pixels than this are refused rather than decoded: about
// four times what a phone camera of today takes.
constexpr int64_t kMaxPhotoPixels = int64_t{1} << 26;

// Where a photo goes in a box: its scaled size and the position of its top
// left corner in the box (negative when it is cropped at the left).
struct PhotoFit {
    Size size;
    Point offset;

    bool empty() const { return size.width <= 0 || size.height <= 0; }
    friend bool operator==(const PhotoFit&, const PhotoFit&) = default;
};

// A photo smaller than the box in both directions is centred unscaled; a
// wider-than-high one is scaled to the box height and centred horizontally
// (cropped on both sides when wider than the box); any other is scaled to the
// box width and kept at the top (cropped at the bottom). Results are
// truncated toward zero. A photo or box with a side of zero or less gives an
// empty fit (no division by zero).
PhotoFit fit_photo(Size photo, Size box);

// Decodes a stored photo (PNG or JPEG, told apart by their signatures) into a
// new surface of the box size: the photo scaled to fit_photo's size with a
// box filter, placed at its offset and cut to the box, over the background
// colour (RGB565) wherever it does not reach, and composited over it where
// the photo is translucent. Null for an empty box, an empty fit, input that is
// not a whole PNG or JPEG photo, or a photo too large to decode.
std::unique_ptr<platform::Surface> decode_photo(const ByteBuffer& bytes, Size box,
                                                uint16_t background);

}  // namespace foundation
