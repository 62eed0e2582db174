#include "framework/foundation/fonts/TextScratch.h"

#include <algorithm>
#include <memory>

#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

std::unique_ptr<platform::Surface>& scratch() {
    static std::unique_ptr<platform::Surface> surface;
    return surface;
}

}  // namespace

platform::Surface* text_scratch_surface(Size size) {
    std::unique_ptr<platform::Surface>& surface = scratch();
    if (surface && surface->width >= size.width && surface->height >= size.height) {
        return surface.get();
    }
    // It grows to hold both the old size and the new, so that texts of
    // alternating shapes (wide and short, narrow and tall) settle on one
    // surface instead of replacing it on every frame.
    const Size grown =
        surface ? Size{std::max(surface->width, size.width), std::max(surface->height, size.height)}
                : size;
    surface.reset();
    surface = platform::create_surface(grown.width, grown.height);
    return surface.get();
}

Size text_scratch_size() {
    const std::unique_ptr<platform::Surface>& surface = scratch();
    return surface ? Size{surface->width, surface->height} : Size{};
}

std::vector<int>& text_scratch_extents() {
    static std::vector<int> extents;
    return extents;
}

}  // namespace foundation
