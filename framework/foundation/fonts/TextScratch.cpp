#include "framework/foundation/fonts/TextScratch.h"

#include <memory>

#include "framework/platform/display/Surface.h"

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
    surface.reset();
    surface = platform::create_surface(size.width, size.height);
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
