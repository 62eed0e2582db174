/*
 * Owns a canvas's surface and keeps a process-wide count of the pixels that all such surfaces
 * hold. Each change of surface runs detach, which subtracts the old pixels and clears the target.
 * It then runs attach, which sets the new surface and clip and adds its pixels. The destructor
 * subtracts without detaching. The counter uses relaxed atomics because it serves only as a
 * statistic.
 */
#include "framework/foundation/drawing/RenderSurface.h"

#include <atomic>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

std::atomic<int64_t> live_pixel_count{0};

// A null surface counts as zero pixels, so the callers need no null check.
int64_t pixels_of(const platform::Surface* surface) {
    return surface ? static_cast<int64_t>(surface->width) * surface->height : 0;
}

}  // namespace

int64_t live_pixels() {
    return live_pixel_count.load(std::memory_order_relaxed);
}

RenderSurface::RenderSurface() = default;

RenderSurface::RenderSurface(Size size) {
    recreate(size);
}

RenderSurface::~RenderSurface() {
    // Unlike detach, this does not check the clip depth.
    live_pixel_count.fetch_sub(pixels_of(owned_.get()), std::memory_order_relaxed);
}

bool RenderSurface::recreate(Size size) {
    // Nothing is done for the same size, or for 0 x 0 when there is no surface. With no surface,
    // any other size tries to make one again.
    if (owned_ ? owned_->width == size.width && owned_->height == size.height
               : size.width == 0 && size.height == 0) {
        return false;
    }
    detach();
    // Reset before creating, so the old and new surfaces are not held at once.
    owned_.reset();
    // A surface the display cannot make leaves none, but the clip still
    // takes the requested size.
    attach(platform::create_surface(size.width, size.height), {size.width, size.height});
    return true;
}

void RenderSurface::recreate(std::unique_ptr<platform::Surface>& holder) {
    detach();
    owned_.reset();
    // An empty holder leaves no surface and a clip ending at (0, 0).
    const Point end = holder ? Point{holder->width, holder->height} : Point{};
    attach(std::move(holder), end);
}

void RenderSurface::release(std::unique_ptr<platform::Surface>& holder) {
    detach();
    // The surface already left the count in detach, so the holder takes it uncounted.
    holder = std::move(owned_);
    set_target(nullptr, {0, 0});
}

bool RenderSurface::is_empty() const {
    return !owned_ || owned_->width == 0 || owned_->height == 0;
}

void RenderSurface::blit(const Canvas& destination, Point position, const PixelOp& op) const {
    // Without a surface, nothing is drawn.
    if (owned_) {
        foundation::blit(destination, position, *owned_, {0, 0}, {owned_->width, owned_->height},
                         op);
    }
}

void RenderSurface::stretch_blit(const Canvas& destination, Point position, Size size,
                                 const PixelOp& op) const {
    if (owned_) {
        foundation::stretch_blit(destination, position, size, *owned_, {0, 0},
                                 {owned_->width, owned_->height}, op);
    }
}

void RenderSurface::detach() {
    live_pixel_count.fetch_sub(pixels_of(owned_.get()), std::memory_order_relaxed);
    // Replacing the surface while a clip is pushed is treated as a fatal error.
    if (clip_depth() != 0) {
        fatal_error("RenderSurface::recreate", "Clip is in effect, cannot resize");
    }
    set_target(nullptr, {0, 0});
}

void RenderSurface::attach(std::unique_ptr<platform::Surface> surface, Point clip_bottom_right) {
    owned_ = std::move(surface);
    set_target(owned_.get(), clip_bottom_right);
    live_pixel_count.fetch_add(pixels_of(owned_.get()), std::memory_order_relaxed);
}

}  // namespace foundation
