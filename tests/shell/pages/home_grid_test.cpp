/*
 * Table test of home_grid, which turns a screen size and the windowed and light flags into
 * columns, rows and icons per page.
 */
#include "shell/pages/HomeGrid.h"

#include <gtest/gtest.h>

namespace panemo {

TEST(HomeGrid, FitsCellsToTheScreenAndKeepsAPageWhenItTurns) {
    struct Case {
        const char* name;
        int width;
        int height;
        bool windowed;
        bool light;
        // Columns, rows, icons per page. Icons per page need not equal columns times rows: 240 x
        // 320 gives 4 x 4 holding 15, and turned gives 5 x 3 holding the same 15. Each figure is
        // at least 1.
        HomeGrid grid;
    } cases[] = {
        {"240 x 320 full screen: 4 x 4, 3 * 5 turned", 240, 320, false, false, {4, 4, 15}},
        {"the same turned", 320, 240, false, false, {5, 3, 15}},
        {"240 x 320 windowed: 4 x 3, 2 * 6 turned", 240, 320, true, false, {4, 3, 12}},
        {"480 x 640 at scale shift 1 is 240 x 320", 480 >> 1, 640 >> 1, false, false, {4, 4, 15}},
        {"light is always 3 x 3", 240, 320, false, true, {3, 3, 9}},
        {"light turned and windowed", 640, 480, true, true, {3, 3, 9}},
        {"narrower than a cell", 40, 320, false, false, {1, 4, 1}},
        {"lower than a cell", 240, 50, false, false, {4, 1, 1}},
        {"nothing at all", 0, 0, true, false, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(home_grid(c.width, c.height, c.windowed, c.light), c.grid) << c.name;
    }
}

}  // namespace panemo
