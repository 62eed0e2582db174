#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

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

// What decoding keeps between photos: the rows the decoder delivers and the
// scaler's tables. A caller that decodes one photo after another keeps one,
// so that only a photo larger than any before makes it grow.
struct PhotoRoom {
    std::vector<uint8_t> rows;
    // Source column range of each visible fitted column.
    std::vector<int> x0;
    std::vector<int> x1;
    // Running channel sums of the fitted row being built.
    std::vector<uint64_t> sums;
};

// Kept room beyond this many bytes is let go after the photo that needed it,
// so that one huge photo does not stay in memory.
constexpr size_t kMaxKeptPhotoRoom = size_t{1} << 20;

// Lets go of a kept buffer grown beyond kMaxKeptPhotoRoom.
void trim_kept_photo_room(std::vector<uint8_t>& room);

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
// The same into a surface the caller keeps (the box is its size), working in
// room it keeps: false where the other form gives none, the box's pixels then
// undefined.
bool decode_photo(std::span<const uint8_t> bytes, platform::Surface& box, uint16_t background,
                  PhotoRoom& room);

}  // namespace foundation
