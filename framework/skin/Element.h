#pragma once

#include <cstdint>

#include "framework/skin/Node.h"

// A colour of four 8-bit channels as the skin gives it.
struct Rgba {
    uint8_t red{0};
    uint8_t green{0};
    uint8_t blue{0};
    uint8_t alpha{255};

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// A node with one colour: the base of every form, list row, menu and icon.
// The skin key "outside_color" fills it; no drawing reads it.
class Element : public Node {
public:
    Rgba outside_color;
};
