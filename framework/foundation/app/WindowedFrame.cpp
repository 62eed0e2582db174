/*
 * Keeps windowed mode's picture of the whole screen and composes each frame into it: the program
 * paints into a surface sized to the usable area, and present clears the picture to black, copies
 * that surface to the area's origin and paints the phone's strips over it. usable_area and
 * draw_strips pick the bottom strip by the same rule, so the program's area ends where the strip
 * begins. The input panel preference is read from the registry once, when the frame is made.
 */
#include "framework/foundation/app/WindowedFrame.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/foundation/pixel_ops/Raster.h"
#include "framework/foundation/registry/Registry.h"

namespace foundation {

using namespace platform;

namespace {

const WString kMakerKey = u"HKEY_CURRENT_USER\\Software\\Ostrel";

}  // namespace

WindowedFrame::WindowedFrame() {
    registry_read_dword(kMakerKey, u"SIPPreference", input_panel_preference_);
}

void WindowedFrame::open(const ScreenInfo& screen) {
    screen_ = screen;
    // The strip height doubles per scale step: dpi_scale 1 gives 26 << 1 = 52 pixels.
    menu_bar_height_ = 26 << screen_.dpi_scale;
    picture_ = create_surface(screen.width, screen.height);
    shown_ = false;
}

bool WindowedFrame::change_screen(const ScreenInfo& screen) {
    if (screen == screen_) {
        return false;
    }
    // A change of place alone keeps the picture. If the new surface cannot be made, the old
    // picture and shown_ stay as they are.
    if (screen.width != screen_.width || screen.height != screen_.height) {
        // Black until the first frame of the new size is shown.
        if (auto picture = create_surface(screen.width, screen.height)) {
            picture_ = std::move(picture);
            shown_ = false;
        }
    }
    screen_ = screen;
    return true;
}

ScreenInfo WindowedFrame::usable_area() const {
    ScreenInfo info = screen_;
    int bottom = menu_bar_visible_ ? menu_bar_height_ : 0;
    // A raised input panel takes the bottom strip's place, and its height replaces the menu bar's;
    // the two heights are not added.
    if (!static_capability_is_smartphone() && input_panel_shown_) {
        bottom = input_panel_height();
    }
    // The task bar uses the menu bar's height. Example at scale 0 with both strips: y = 26, bottom
    // = 26, and a height of 320 leaves 268.
    if (task_bar_shown_) {
        info.x = 0;
        info.y = menu_bar_height_;
    }
    info.usable_width = info.width - info.x;
    info.usable_height = info.height - bottom - info.y;
    return info;
}

bool WindowedFrame::set_input_panel(bool shown) {
    if (input_panel_shown_ == shown) {
        return false;
    }
    input_panel_shown_ = shown;
    return true;
}

int WindowedFrame::input_panel_height() const {
    return 80 << screen_.dpi_scale;
}

void WindowedFrame::remember_input_panel() {
    input_panel_preference_ = input_panel_shown_ ? 1 : 0;
    registry_write_dword(kMakerKey, u"SIPPreference", input_panel_preference_);
}

Surface* WindowedFrame::usable_surface(const ScreenInfo& area) {
    // A negative usable size is clamped to 0. A surface that fails to be made leaves usable_ null,
    // so the next call tries again.
    if (!usable_ || usable_->width != area.usable_width || usable_->height != area.usable_height) {
        usable_ = create_surface(std::max(0, area.usable_width), std::max(0, area.usable_height));
    }
    return usable_.get();
}

void WindowedFrame::present(ScreenWindow& screen, const Surface& usable, const ScreenInfo& area) {
    Canvas frame(picture_.get());
    // The picture is cleared to black first, so pixels outside the copied area show black; the
    // strips are painted after the copy and cover it.
    fill_rect(frame, {0, 0}, {picture_->width, picture_->height}, 0, 0, 0, 255);
    blit(frame, {area.x, area.y}, usable, {0, 0}, {usable.width, usable.height}, CopyOp());
    draw_strips(frame);
    screen.present(*picture_);
    shown_ = true;
}

// The phone's own parts of the screen in windowed mode: the task bar at the
// top, the soft-key menu bar and the input panel at the bottom.
void WindowedFrame::draw_strips(Canvas& canvas) const {
    const int width = screen_.width;
    const int height = screen_.height;
    if (task_bar_shown_) {
        fill_rect(canvas, {0, 0}, {width, menu_bar_height_}, 16, 40, 96, 255);
    }
    if (!static_capability_is_smartphone() && input_panel_shown_) {
        const int panel = input_panel_height();
        fill_rect(canvas, {0, height - panel}, {width, panel}, 200, 200, 200, 255);
        // A one-pixel darker line marks the panel's top edge.
        fill_rect(canvas, {0, height - panel}, {width, 1}, 96, 96, 96, 255);
    } else if (menu_bar_visible_) {
        fill_rect(canvas, {0, height - menu_bar_height_}, {width, menu_bar_height_}, 16, 40, 96,
                  255);
    }
}

}  // namespace foundation
