/*
 * Makes and refits the back buffer at the host window's size, and reports that size through
 * Params, so callers lay out at the buffer's real size.
 */
#include "framework/foundation/app/Display.h"

namespace foundation {

std::unique_ptr<Display> Display::create(platform::ScreenWindow& window, Params& params) {
    auto back_buffer = platform::create_surface(window.width(), window.height());
    if (!back_buffer) {
        return nullptr;
    }
    params.width = window.width();
    params.height = window.height();
    // A zero presentation becomes 1; any other value stays.
    if (params.presentation == 0) {
        params.presentation = 1;
    }
    return std::make_unique<Display>(window, std::move(back_buffer));
}

void Display::fit_window(Params& params) {
    // Only a size change makes a new buffer; when that fails, params reports the old buffer's
    // size.
    if (back_buffer_->width != window_.width() || back_buffer_->height != window_.height()) {
        if (auto back_buffer = platform::create_surface(window_.width(), window_.height())) {
            back_buffer_ = std::move(back_buffer);
        }
    }
    params.width = back_buffer_->width;
    params.height = back_buffer_->height;
}

}  // namespace foundation
