#pragma once

#include <memory>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// The system's only bitmap file format: uncompressed 16-bit BMP whose pixels
// are RGB565 whatever its bit-field masks say.

// Size of the headers write_bmp_565 writes: file header, info header and the
// four bit-field masks.
constexpr int kBmpHeaderSize = 70;
// File header and info header; the pixels can start no earlier.
constexpr int kBmpMinimumPixelOffset = 54;

// Bytes of one stored row: two per pixel, padded to a multiple of four.
int bmp_row_size(int width);

// Reads a 16-bit BMP (rows bottom-up for a positive height, top-down for a
// negative one) into a new surface with the top row first. The signature and
// the compression field are not examined. Returns null when the bits per pixel
// are not 16, when a side is zero, negative or larger than a surface may be,
// when the pixel offset lies inside the headers or past the end of the input,
// or when the input ends before the last pixel.
std::unique_ptr<platform::Surface> read_bmp_565(ByteReader& input);

// Writes the surface as a bottom-up 16-bit BMP with 70 bytes of headers.
// False at the first short write.
bool write_bmp_565(const platform::Surface& surface, ByteWriter& output);

}  // namespace foundation
