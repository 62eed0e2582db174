/*
 * Turns a 16-bit BMP file into an RGB PNG. The file is read with a size cap, decoded by
 * read_bmp_565, and each RGB565 pixel is expanded to three 8-bit channels in a packed row-major
 * buffer, which libpng's simplified API writes out. On any failure it prints one message on
 * standard error and returns 1.
 */
#include "tools/picture-convert/ScreenshotPng.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/MemoryReader.h"
#include "tools/common/ToolFiles.h"

using namespace foundation;

namespace {

// A frame of a large screen is a few megabytes.
constexpr size_t kMaxFrameBytes = 64 << 20;

// The 8-bit value of a 5- or 6-bit channel, spread over the whole range.
uint8_t widen(unsigned value, int bits) {
    // Repeats the top bits in the low bits so the full range maps onto 0..255. A 5-bit 31 gives
    // (31 << 3) | (31 >> 2) = 248 | 7 = 255, a 6-bit 63 gives 252 | 3 = 255, and 0 stays 0.
    return static_cast<uint8_t>((value << (8 - bits)) | (value >> (2 * bits - 8)));
}

}  // namespace

int bmp_to_png(const std::string& input, const std::string& output) {
    std::string problem;
    // Files over kMaxFrameBytes (64 MiB) are refused before any decoding takes place.
    const auto bytes = read_input_file(input, kMaxFrameBytes, problem);
    if (!bytes) {
        std::fprintf(stderr, "picture-convert: %s\n", problem.c_str());
        return 1;
    }
    const ByteBuffer buffer(static_cast<int>(bytes->size()), bytes->data());
    MemoryReader reader(buffer);
    const auto surface = read_bmp_565(reader);
    if (!surface) {
        std::fprintf(stderr, "picture-convert: %s: not a 16-bit BMP\n", input.c_str());
        return 1;
    }
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(surface->width) * surface->height * 3);
    for (int y = 0; y < surface->height; ++y) {
        const uint16_t* row = surface->row(y);
        for (int x = 0; x < surface->width; ++x) {
            // In RGB565, red is the top five bits, green the middle six and blue the low five.
            rgb.push_back(widen(row[x] >> 11, 5));
            rgb.push_back(widen((row[x] >> 5) & 0x3F, 6));
            rgb.push_back(widen(row[x] & 0x1F, 5));
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface->width);
    image.height = static_cast<png_uint_32>(surface->height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 lets libpng derive the stride from the width and the RGB format, which
    // matches the tightly packed rgb vector.
    if (!png_image_write_to_file(&image, output.c_str(), 0, rgb.data(), 0, nullptr)) {
        std::fprintf(stderr, "picture-convert: %s: %s\n", output.c_str(), image.message);
        return 1;
    }
    return 0;
}
