#pragma once

#include <cstdint>

#include "framework/skin/SkinNamespace.h"

namespace skin {

// A colour with alpha, as skins give it (alpha 255 for every colour a skin
// file holds).
struct Color {
    uint8_t r{0};
    uint8_t g{0};
    uint8_t b{0};
    uint8_t a{255};

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace skin
