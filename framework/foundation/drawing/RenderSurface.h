#pragma once

#include <cstdint>
#include <memory>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/drawing/Canvas.h"

namespace platform {
class Surface;
}

namespace foundation {

class PixelOp;

// A canvas that owns its surface: node caches, transition snapshots, photos.
// Every drawing call checks for a surface, so a RenderSurface whose surface
// could not be made simply draws nothing. Not copyable; surfaces move in and
// out only through recreate and release. Copying it into a Canvas gives a
// drawing target that shares the surface.
class Picture;

class RenderSurface : public Canvas {
public:
    RenderSurface();
    explicit RenderSurface(Size size);
    ~RenderSurface();

    RenderSurface(const RenderSurface&) = delete;
    RenderSurface& operator=(const RenderSurface&) = delete;

    // Makes a new zero-filled surface of the size; false (and nothing done)
    // when the size is what it already has, or 0 x 0 with no surface. The
    // clip's left and top stay; its right and bottom become the size.
    bool recreate(Size size);
    // Adopts the holder's surface (the holder is left empty); the clip's
    // right and bottom become its size.
    void recreate(std::unique_ptr<platform::Surface>& holder);
    // Hands the surface to the holder and leaves this without one.
    void release(std::unique_ptr<platform::Surface>& holder);

    // No surface, or one of 0 x 0.
    bool is_empty() const;

    // Copies the whole surface to the destination at the position.
    void blit(const Canvas& destination, Point position, const PixelOp& op) const;
    // Scales the whole surface to the destination rectangle.
    void stretch_blit(const Canvas& destination, Point position, Size size,
                      const PixelOp& op) const;

    // Resizes to the picture's outer size and draws the picture at (0, 0)
    // with a plain copy (defined with Picture).
    void render_picture(const Picture& picture);

private:
    // Takes the current surface out of the live-pixel count and checks that
    // no clip refers to it.
    void detach();
    void attach(std::unique_ptr<platform::Surface> surface, Point clip_bottom_right);

    std::unique_ptr<platform::Surface> owned_;
};

// The pixels held by all RenderSurfaces of the process, for the statistics
// overlay.
int64_t live_pixels();

}  // namespace foundation
