#pragma once

namespace foundation {

// A width and a height in pixels.
struct Size {
    int width{0};
    int height{0};

    friend bool operator==(const Size&, const Size&) = default;
};

}  // namespace foundation
