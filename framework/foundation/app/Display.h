#pragma once

#include <memory>

#include "framework/platform/display/ScreenWindow.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Full-screen direct display: a back buffer of the screen's size whose
// contents persist from frame to frame, presented on the host window.
class Display {
public:
    struct Params {
        int width{0};
        int height{0};
        int orientation{0};
        int presentation{1};
    };

    // Null when the back buffer cannot be made; params gets the size chosen.
    static std::unique_ptr<Display> create(platform::ScreenWindow& window, Params& params);

    // A back buffer of the window's size, made anew when the window's size
    // changed (the screen turned); params gets the size. Keeps the old one
    // when no new one can be made.
    void fit_window(Params& params);

    bool begin_frame() { return true; }
    platform::Surface& back_buffer() { return *back_buffer_; }
    void present() { window_.present(*back_buffer_); }

    Display(platform::ScreenWindow& window, std::unique_ptr<platform::Surface> back_buffer)
        : window_(window), back_buffer_(std::move(back_buffer)) {}

private:
    platform::ScreenWindow& window_;
    std::unique_ptr<platform::Surface> back_buffer_;
};

}  // namespace foundation
