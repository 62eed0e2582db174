#include "framework/foundation/app/Display.h"

std::unique_ptr<Display> Display::create(platform::ScreenWindow& window, Params& params) {
    auto back_buffer = platform::create_surface(window.width(), window.height());
    if (!back_buffer) {
        return nullptr;
    }
    params.width = window.width();
    params.height = window.height();
    if (params.presentation == 0) {
        params.presentation = 1;
    }
    return std::make_unique<Display>(window, std::move(back_buffer));
}
