#pragma once

#include <cstdint>
#include <span>

#include "framework/platform/display/Surface.h"

namespace foundation {

struct PhotoRoom;

// Whether the bytes start with the PNG signature.
bool is_png(std::span<const uint8_t> bytes);

// Decodes a PNG photo and scales it into the box surface as decode_photo
// describes, working in the room; the box is already filled with the
// background. False for a malformed, truncated or too large file, or an
// empty fit.
bool decode_png_photo(std::span<const uint8_t> bytes, platform::Surface& box, uint16_t background,
                      PhotoRoom& room);

}  // namespace foundation
