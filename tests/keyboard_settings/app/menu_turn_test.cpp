// Magniva's menu, its only screen, turned while it is open: its list keeps
// its rows in its new box, its first row where it was when it showed its
// top, and every row, Close last, stays in reach of the finger.

#include <gtest/gtest.h>

#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/keyboard_settings/MagnivaScreens.h"
#include "tests/support/HeadlessLoop.h"
#include "tests/support/ListStrokes.h"

namespace magniva {

namespace {

class MenuTurnTest : public AppTest {
protected:
    // The device turned a quarter (or back) while the program runs.
    void turn(int quarter) {
        device_.write_file("../device.conf", "orientation = " + std::to_string(quarter) + "\n");
        post(platform::WM_SETTINGCHANGE, platform::SETTINGCHANGE_RESET);
        const ScreenInfo info = get_screen_info();
        frame_.recreate(Size{info.width, info.height});
        pass(1000);
    }

    // Time passes in frames of 50 ms, each drawn.
    void pass(int ms) {
        for (int passed = 0; passed < ms; passed += 50) {
            app().tick(0.05);
            app().paint(frame_);
        }
    }

    // The first row at the list's top border, or the last at its bottom
    // border, or both.
    static bool shows_top(const VList& list) {
        const auto [top, bottom] = list_strokes::row_band(list, 0);
        return top < bottom && top == list.y + list.scroll_border_min;
    }
    static bool shows_end(const VList& list) {
        const auto [top, bottom] = list_strokes::row_band(list, list.count() - 1);
        return top < bottom && bottom == list.y + list.height - list.scroll_border_max;
    }
    // The last row wholly in the list's box.
    static bool last_row_in_box(const VList& list) {
        const auto [top, bottom] = list_strokes::row_band(list, list.count() - 1);
        return top < bottom && top >= list.y && bottom <= list.y + list.height;
    }

    RenderSurface frame_{Size{480, 640}};
    int time_ms_{0};
};

}  // namespace

TEST_F(MenuTurnTest, TheRootMenuTurnedWhileOpenKeepsItsRowsInItsNewBox) {
    ASSERT_TRUE(MagnivaScreens::install());
    for (const MagnivaSkin& skin : kMagnivaSkins) {
        SCOPED_TRACE(skin.name);
        turn(0);
        MagnivaScreens magniva(app(), skin);
        ASSERT_TRUE(magniva.loaded());
        ASSERT_TRUE(magniva.open(MainForm::kRootMenu));
        pass(1000);
        const VList& list = *magniva.form().menu().list();
        ASSERT_EQ(list.count(), 8);
        ASSERT_TRUE(shows_top(list));
        ASSERT_TRUE(last_row_in_box(list)) << "upright the whole menu shows";

        turn(1);
        EXPECT_TRUE(shows_top(list)) << "the first row kept its place";
        EXPECT_FALSE(last_row_in_box(list)) << "turned the menu is higher than its box";
        list_strokes::drag_to_end(app(), list, time_ms_, [this](int ms) { pass(ms); });
        EXPECT_TRUE(shows_end(list)) << "Close is reached at the box's foot";

        turn(0);
        EXPECT_TRUE(shows_top(list)) << "upright again the whole menu shows";
        EXPECT_TRUE(last_row_in_box(list));

        turn(1);
        list_strokes::drag_up(app(), list, time_ms_, [this](int ms) { pass(ms); });
        ASSERT_TRUE(shows_end(list)) << "one stroke reaches the end";
        turn(3);
        EXPECT_TRUE(shows_end(list)) << "a turn to the other side keeps the rows";

        const auto [top, bottom] = list_strokes::row_band(list, list.count() - 1);
        headless_loop::drain(game());
        app().on_pointer_button(PointerEvent{list.x + 40, (top + bottom) / 2, time_ms_, 0, true});
        app().on_pointer_button(PointerEvent{list.x + 40, (top + bottom) / 2, time_ms_ + 20, 0});
        EXPECT_TRUE(headless_loop::quit_requested(game())) << "a tap on Close ends the program";
    }
}

}  // namespace magniva
