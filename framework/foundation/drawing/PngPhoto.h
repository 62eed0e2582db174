#pragma once

#include <cstdint>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Whether the bytes start with the PNG signature.
bool is_png(const ByteBuffer& bytes);

// Decodes a PNG photo and scales it into the box surface as decode_photo
// describes; the box is already filled with the background. False for a
// malformed, truncated or too large file, or an empty fit.
bool decode_png_photo(const ByteBuffer& bytes, platform::Surface& box, uint16_t background);

}  // namespace foundation
