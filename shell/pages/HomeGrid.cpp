#include "shell/pages/HomeGrid.h"

#include <algorithm>

namespace panemo {

HomeGrid home_grid(int width, int height, bool windowed, bool light_skin) {
    if (light_skin) {
        return {3, 3, 9};
    }
    const int w = windowed ? 1 : 0;
    const int cell_width = 60 - 7 * w;
    const int cell_height = 72 + 9 * w;
    const int columns = std::max(1, width / cell_width);
    const int rows = std::max(1, height / cell_height);
    // The same cells turned a quarter: a page must fit in both orientations.
    const int turned = std::max(1, (width / cell_height) * (height / cell_width));
    return {columns, rows, std::min(columns * rows, turned)};
}

}  // namespace panemo
