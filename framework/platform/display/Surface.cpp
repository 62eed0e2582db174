/*
 * Allocates and frees the pixel memory behind Surface: the owning constructor zero-fills pitch
 * times height bytes and throws on failure, the view constructor borrows a caller's buffer, and
 * the destructor frees only what was allocated here.
 */
#include "framework/platform/display/Surface.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace platform {

Surface::Surface(int width, int height)
    : width(width), height(height), pitch(pitch_for(width)), owns_pixels_(true) {
    // Pitch rounds each row up to 4 bytes: width 3 gives 2*3+3 = 9, and 9 & ~3 = 8 bytes per row.
    const size_t bytes = static_cast<size_t>(pitch) * static_cast<size_t>(height);
    // A side of 0 allocates nothing and leaves pixels null.
    if (bytes > 0) {
        pixels = static_cast<uint16_t*>(std::calloc(bytes, 1));
        if (!pixels) {
            throw std::bad_alloc();
        }
    }
}

Surface::Surface(int width, int height, int pitch, uint16_t* pixels)
    : width(width), height(height), pitch(pitch), pixels(pixels), owns_pixels_(false) {}

Surface::~Surface() {
    if (owns_pixels_) {
        std::free(pixels);
    }
}

std::unique_ptr<Surface> create_surface(int width, int height) {
    if (width < 0 || height < 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) {
        return nullptr;
    }
    // The throw from the constructor becomes a null result here.
    try {
        return std::make_unique<Surface>(width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace platform
