#pragma once

#include <cstdint>
#include <memory>

namespace platform {

// A 16-bit RGB565 pixel surface: red in bits 15..11, green 10..5, blue 4..0.
// Rows are padded to a multiple of 4 bytes, so a row start is always 32-bit
// aligned. Drawing code reads the four public fields directly.
class Surface {
public:
    // A surface of its own, every pixel 0. Use create_surface, which reports
    // failure instead of throwing.
    Surface(int width, int height);
    // A view of pixels owned elsewhere (a display's back buffer).
    Surface(int width, int height, int pitch, uint16_t* pixels);
    virtual ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    static int pitch_for(int width) { return (2 * width + 3) & ~3; }

    uint16_t* row(int y) {
        return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(pixels) + y * pitch);
    }
    const uint16_t* row(int y) const {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(pixels) +
                                                 y * pitch);
    }
    bool owns_pixels() const { return owns_pixels_; }

    int width{0};
    int height{0};
    int pitch{0};  // bytes per row
    uint16_t* pixels{nullptr};

private:
    bool owns_pixels_{false};
};

// Largest side a surface may have; larger requests fail like exhausted memory.
constexpr int kMaxSurfaceSide = 16384;

// A new zero-filled surface, or null when the size is negative, too large or
// memory runs out. A 0 x 0 surface is valid and holds no pixels.
std::unique_ptr<Surface> create_surface(int width, int height);

}  // namespace platform
