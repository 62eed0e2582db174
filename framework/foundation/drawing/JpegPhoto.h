#pragma once

#include <cstdint>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Whether the bytes start with a JPEG start-of-image marker.
bool is_jpeg(const ByteBuffer& bytes);

// Decodes a JPEG photo and scales it into the box surface as decode_photo
// describes; the box is already filled with the background. False for a
// malformed, truncated or too large file, or an empty fit.
bool decode_jpeg_photo(const ByteBuffer& bytes, platform::Surface& box, uint16_t background);

}  // namespace foundation
