#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/platform/display/Surface.h"

// Every pixel of a surface, row after row.
inline std::vector<uint16_t> pixels_of(const platform::Surface& surface) {
    std::vector<uint16_t> pixels;
    for (int y = 0; y < surface.height; ++y) {
        pixels.insert(pixels.end(), surface.row(y), surface.row(y) + surface.width);
    }
    return pixels;
}

// A surface whose pixels all differ from their neighbours and never have the
// solid bit, so that any write shows and so does a missing solid bit.
inline std::unique_ptr<platform::Surface> patterned(int width, int height) {
    auto surface = platform::create_surface(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            surface->row(y)[x] =
                static_cast<uint16_t>((0x8410 + x * 0x0841 + y * 0x1003) & ~foundation::kSolidBit);
        }
    }
    return surface;
}
