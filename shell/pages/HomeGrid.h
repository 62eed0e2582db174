#pragma once

#include "shell/PanemoNamespace.h"

namespace panemo {

// The icon grid of the home screen's pages for a screen: how many columns
// and rows, and how many icons a page holds so that a page keeps its icons
// when the screen turns.
struct HomeGrid {
    int columns{1};
    int rows{1};
    int per_page{1};

    friend bool operator==(const HomeGrid&, const HomeGrid&) = default;
};

// width and height in skin units (pixels shifted down by the skin's scale
// shift). A cell is 60 x 72 units, 53 x 81 in windowed mode; the "light"
// skin always shows 3 x 3. Never fewer than one column, one row and one
// icon a page, however small the screen.
HomeGrid home_grid(int width, int height, bool windowed, bool light_skin);

}  // namespace panemo
