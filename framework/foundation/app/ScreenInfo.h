#pragma once

#include <string>

namespace foundation {

// The phone's screen and the part of it the program may use.
struct ScreenInfo {
    int width{0};
    int height{0};
    int x{0};
    int y{0};
    int usable_width{0};
    int usable_height{0};
    int orientation{0};  // quarter turns, 0 to 3
    int dpi{0};
    int dpi_scale{0};  // 0; 1 from 192 dpi; 2 from 384 dpi

    // Same screen: size, orientation and dpi (not the usable area).
    bool operator==(const ScreenInfo& other) const {
        return width == other.width && height == other.height && orientation == other.orientation &&
               dpi == other.dpi;
    }
};

// The device's screen, from its profile; the whole screen is usable.
ScreenInfo get_screen_info();

// Whether the device is a smartphone (its platform type, asked once per
// process and logged).
bool static_capability_is_smartphone();

}  // namespace foundation
