/*
 * fit_photo works out the scaled size and offset of a photo in a box. The ByteBuffer form of
 * decode_photo creates the box surface and working room and calls the span form, which tells PNG
 * from JPEG by signature, fills the box with the background, runs the matching decoder and then
 * trims the kept row buffer.
 */
#include "framework/foundation/drawing/Photo.h"

#include <algorithm>

#include "framework/foundation/drawing/JpegPhoto.h"
#include "framework/foundation/drawing/PngPhoto.h"

namespace foundation {

namespace {

// Scaled sides are kept within int; far beyond any box, so only the offset
// of a cropped photo is affected, never what shows.
constexpr int64_t kMaxScaledSide = int64_t{1} << 30;

int scaled(int64_t side, int64_t numerator, int64_t denominator) {
    // Box height 100 for a 400 x 300 photo: 100 * 400 / 300 = 133.
    return static_cast<int>(std::min(side * numerator / denominator, kMaxScaledSide));
}

}  // namespace

PhotoFit fit_photo(Size photo, Size box) {
    const int w = photo.width;
    const int h = photo.height;
    const int box_w = box.width;
    const int box_h = box.height;
    if (w <= 0 || h <= 0 || box_w <= 0 || box_h <= 0) {
        return {};
    }
    // Only a photo smaller on both sides stays unscaled: 50 x 30 in 100 x 100 sits at (25, 35).
    if (w < box_w && h < box_h) {
        return {{w, h}, {(box_w - w) / 2, (box_h - h) / 2}};
    }
    // Integer products truncate exactly as the real ratios would.
    if (w > h) {
        const int width = scaled(box_h, w, h);
        // In 64 bits because width may be as large as 1 << 30.
        return {{width, box_h}, {static_cast<int>((int64_t{box_w} - width) / 2), 0}};
    }
    return {{box_w, scaled(box_w, h, w)}, {0, 0}};
}

void trim_kept_photo_room(std::vector<uint8_t>& room) {
    if (room.capacity() > kMaxKeptPhotoRoom) {
        // Swapping with an empty vector frees the capacity, which clear would keep.
        std::vector<uint8_t>().swap(room);
    }
}

std::unique_ptr<platform::Surface> decode_photo(const ByteBuffer& bytes, Size box,
                                                uint16_t background) {
    if (box.width <= 0 || box.height <= 0) {
        return nullptr;
    }
    auto surface = platform::create_surface(box.width, box.height);
    if (!surface) {
        return nullptr;
    }
    PhotoRoom room;
    const std::span<const uint8_t> input(bytes.bytes(), static_cast<size_t>(bytes.length()));
    return decode_photo(input, *surface, background, room) ? std::move(surface) : nullptr;
}

bool decode_photo(std::span<const uint8_t> bytes, platform::Surface& box, uint16_t background,
                  PhotoRoom& room) {
    if (box.width <= 0 || box.height <= 0) {
        return false;
    }
    const bool png = is_png(bytes);
    if (!png && !is_jpeg(bytes)) {
        return false;
    }
    // Filled before decoding so that any area the photo does not reach shows the background.
    for (int y = 0; y < box.height; ++y) {
        std::fill_n(box.row(y), box.width, background);
    }
    const bool ok = png ? decode_png_photo(bytes, box, background, room)
                        : decode_jpeg_photo(bytes, box, background, room);
    // Trimmed whether or not decoding succeeded; only the rows buffer is trimmed, and the column
    // tables and sums are kept.
    trim_kept_photo_room(room.rows);
    return ok;
}

}  // namespace foundation
