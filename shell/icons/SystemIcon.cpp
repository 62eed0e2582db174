/*
 * Draws a system icon handle over whatever the canvas already holds at the node's place. The
 * constructor sizes a private render surface from the device's icon metrics, and set_hicon swaps
 * the handle and marks the node dirty. draw_content copies the canvas region under the node into
 * that surface, lays the icon's pixels on it through their mask, then copies the result back.
 */
#include "shell/icons/SystemIcon.h"

#include <algorithm>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/MaskBlendOp.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceConfig.h"
#include "framework/platform/display/Surface.h"

namespace panemo {

namespace {

constexpr int kFallbackIconSide = 32;

// Draws the icon's own pixels at the surface's top-left corner, each colour
// weighed by its mask, clipped to the surface.
void draw_icon_image(const platform::IconImage& icon, platform::Surface& surface) {
    // Clipped to the smaller of icon and surface: a 48-pixel-wide icon on a 32-pixel surface draws
    // columns 0 to 31 only.
    const int width = std::min(icon.width(), surface.width);
    const int height = std::min(icon.height(), surface.height);
    for (int y = 0; y < height; ++y) {
        const uint16_t* colour = icon.colour().row(y);
        const uint16_t* mask = icon.mask().row(y);
        uint16_t* target = surface.row(y);
        for (int x = 0; x < width; ++x) {
            // Only the mask's low five bits are passed as the blend weight.
            target[x] = MaskBlendOp::blend(target[x], colour[x], mask[x] & 0x1F);
        }
    }
}

}  // namespace

SystemIcon::SystemIcon() {
    const platform::DeviceConfig& config = platform::Device::current().config();
    const int cx = static_cast<int>(config.get_int("SM_CXICON", 0));
    const int cy = static_cast<int>(config.get_int("SM_CYICON", 0));
    log_stream() << "Icon GetSystemMetrics :" << cx << " " << cy << "\n";
    // If either metric is 0, which is also the default for a key absent from the config, both
    // sides fall back to a 32 by 32 square.
    icon_size_ = cx == 0 || cy == 0 ? Point{kFallbackIconSide, kFallbackIconSide} : Point{cx, cy};
    surface_ = std::make_unique<RenderSurface>(Size{icon_size_.x, icon_size_.y});
    set_design_size(icon_size_);
}

SystemIcon::~SystemIcon() = default;

void SystemIcon::set_hicon(platform::IconHandle handle, bool size_from_design) {
    // Setting the same handle again changes nothing and does not mark the node dirty.
    if (handle == hicon_) {
        return;
    }
    if (size_from_design) {
        // With size_from_design the node's current design size becomes the icon size and the
        // surface is rebuilt to match; otherwise the size chosen at construction stays.
        icon_size_ = design_size;
        surface_->recreate(Size{icon_size_.x, icon_size_.y});
    }
    hicon_ = handle;
    set_design_size(icon_size_);
    log_stream() << "make_dirty set_hicon\n";
    make_dirty();
}

void SystemIcon::draw_content(const Canvas& canvas, Point origin) {
    if (!canvas.surface() || !surface_->surface()) {
        return;
    }
    const Size size{icon_size_.x, icon_size_.y};
    // The surface first takes a copy of what lies beneath, so the mask blend mixes the icon with
    // the real background.
    blit(*surface_, {0, 0}, *canvas.surface(), origin, size, CopyOp());
    // A handle the icon table does not know draws nothing, and the copied background goes back
    // unchanged.
    if (const auto icon = platform::IconTable::instance().find(hicon_)) {
        draw_icon_image(*icon, *surface_->surface());
    }
    surface_->blit(canvas, origin, ChangeFlagCopyOp());
    // Drawn every frame: the line follows the state the last log_stream call
    // found rather than reading the registry again each time.
    if (log_is_on()) {
        log_stream() << "paint\n";
    }
}

}  // namespace panemo
