/*
 * Checks the keyboard highlight of VList: where the first key press puts it, how key presses and
 * repeats set its glide speed, and which row Enter passes to the provider. The fixture's land()
 * ticks until the highlight stops, and tap_key() sends a key press followed by its release. Most
 * tests start the fixture list, tap or hold a key, land, and then compare highlight_position() and
 * provider.chosen. Rows for which the provider's selectable callback returns false are passed
 * over, and a pointer press or a list with no selectable row leaves the position below zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "framework/skin/elements/vlist/VListHighlight.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"

namespace skin {

using namespace vlist_test;

namespace {

class VListHighlightTest : public VListTest {
protected:
    // Ticks until the glide stops; every landing speed is at least 50 px/s.
    void land() {
        // The 2000-tick bound stops a glide that never ends from hanging the test; the ASSERT_EQ
        // after the loop then reports it.
        for (int i = 0; i < 2000 && list.highlight_speed() != 0.0; ++i) {
            list.tick(kDt);
            if (list.highlight_speed() != 0.0) {
                // Checked only while the highlight still moves, because the tick that lands it
                // sets the speed to exactly 0.
                ASSERT_GE(std::abs(list.highlight_speed()), VListHighlight::kLandingSpeed);
            }
        }
        ASSERT_EQ(list.highlight_speed(), 0.0);
    }

    void tap_key(KeyCode code) {
        key(code, true);
        key(code, false);
    }
};

}  // namespace

TEST_F(VListHighlightTest, FirstPressLightsTheRowAtTheEdgeAndTheNextGlidesOn) {
    struct Case {
        const char* name;
        KeyCode key;
        double first;
        double next;
    };
    start();
    const auto [top, bottom] = list.visible_rows();
    const Case cases[] = {
        {"Down starts on the first visible row", KeyCode::Down, double(top), top + 1.0},
        {"Up starts on the last visible row", KeyCode::Up, double(bottom), bottom - 1.0},
    };
    for (const Case& c : cases) {
        // Each case resets to 100 rows and ticks once, so rows exist and the highlight starts
        // afresh before the first press.
        list.reset(100);
        list.tick(kDt);
        tap_key(c.key);
        EXPECT_EQ(list.highlight_position(), c.first) << c.name;
        EXPECT_EQ(list.highlight_speed(), 0.0) << c.name;
        land();
        EXPECT_EQ(list.highlight_position(), c.first) << c.name;
        key(c.key, true);
        // A second press starts a glide of 200 px/s; abs lets one value serve both keys.
        EXPECT_EQ(std::abs(list.highlight_speed()), 200.0) << c.name;
        key(c.key, false);
        land();
        EXPECT_EQ(list.highlight_position(), c.next) << c.name;
        provider.chosen.clear();
        key(KeyCode::Enter, true);
        EXPECT_EQ(provider.chosen, std::vector<int>{int(c.next)}) << c.name;
    }
}

TEST_F(VListHighlightTest, RowsThatAreNotSelectableArePassedOver) {
    // With rows 1 and 2 passed over, a Down from row 0 lands on row 3 and an Up from there lands
    // back on 0.
    provider.selectable = [](int index) { return index != 1 && index != 2; };
    start();
    tap_key(KeyCode::Down);
    EXPECT_EQ(list.highlight_position(), 0.0);
    tap_key(KeyCode::Down);
    land();
    EXPECT_EQ(list.highlight_position(), 3.0);
    tap_key(KeyCode::Up);
    land();
    EXPECT_EQ(list.highlight_position(), 0.0);
}

TEST_F(VListHighlightTest, UpOnTheFirstRowStaysThere) {
    start();
    tap_key(KeyCode::Down);
    land();
    tap_key(KeyCode::Up);
    land();
    ASSERT_EQ(list.highlight_position(), 0.0);
    key(KeyCode::Up, true);
    // No row lies above row 0, so the press gives no speed and the tick leaves the position
    // unchanged.
    EXPECT_EQ(list.highlight_speed(), 0.0);
    list.tick(kDt);
    EXPECT_EQ(list.highlight_position(), 0.0);
}

TEST_F(VListHighlightTest, HeldDownGlidesFastNearTheMiddleAndSettlesOnARow) {
    start();
    // The first press places the highlight; the five repeats that follow add
    // to its speed.
    tap_key(KeyCode::Down);
    for (int repeat = 0; repeat < 5; ++repeat) {
        key(KeyCode::Down, true);
    }
    // Five repeats of 200 px/s each give 1000 px/s.
    EXPECT_EQ(list.highlight_speed(), 1000.0);
    ticks(100);  // about 1000 px of travel
    double top = 0.0;
    double row_height = 0.0;
    ASSERT_TRUE(list.position_of(list.highlight_position(), top, row_height));
    EXPECT_GT(list.highlight_position(), 12.0);
    // After the long glide, the highlighted row's centre stays within one row of the view's
    // vertical centre.
    EXPECT_NEAR(top + row_height / 2, kHeight / 2.0, kRowHeight);
    key(KeyCode::Down, false);
    // Releasing the key drops the glide back to the single-press speed before it lands.
    EXPECT_EQ(list.highlight_speed(), 200.0);
    land();
    EXPECT_EQ(list.highlight_position(), std::floor(list.highlight_position()));
}

TEST_F(VListHighlightTest, EnterChoosesTheNearestSelectableRow) {
    struct Case {
        const char* name;
        std::set<int> not_selectable;
        double position;
        int want;
    };
    // The position rounds to the nearest index, with .5 going up, unless that row is not
    // selectable. At 4.6 with rows 4 and 5 skipped, row 6 is 1.4 away and row 3 is 1.6 away, so 6
    // wins; at 4.4 the distances flip and 3 wins.
    const Case cases[] = {
        {"rounds up from 3.6", {}, 3.6, 4},
        {"rounds down from 3.4", {}, 3.4, 3},
        {"half way goes up", {}, 3.5, 4},
        {"skips a row without highlight", {4}, 3.6, 3},
        {"nearest across two skipped rows", {4, 5}, 4.6, 6},
        {"nearest below two skipped rows", {4, 5}, 4.4, 3},
    };
    for (const auto& c : cases) {
        FakeProvider rows;
        // The lambda captures c by reference, so it is valid only while rows lives inside this
        // loop body.
        rows.selectable = [&c](int index) { return c.not_selectable.count(index) == 0; };
        // Each case gets a fresh list and provider so that its own selectable set applies; the
        // tick makes the rows before nearest_selectable reads them.
        VList fresh;
        fresh.place(kWidth, kHeight);
        fresh.set_provider(&rows);
        fresh.reset(1000);
        fresh.tick(kDt);
        EXPECT_EQ(VListHighlight::nearest_selectable(fresh, c.position), c.want) << c.name;
    }
}

TEST_F(VListHighlightTest, EnterDuringAGlideNeverChoosesARowWithoutHighlight) {
    provider.selectable = [](int index) { return index != 1 && index != 2; };
    start();
    tap_key(KeyCode::Down);
    key(KeyCode::Down, true);
    // Rows 1 and 2 take no highlight: between rows 0 and 3 the position
    // passes over their indices.
    for (int i = 0; i < 200 && list.highlight_position() < 1.6; ++i) {
        list.tick(kDt);
    }
    // This puts the nearest index at 2, which is not selectable. From about 1.6, row 3 is 1.4 away
    // and row 0 is 1.6 away, so Enter must choose 3.
    ASSERT_GT(list.highlight_position(), 1.5);
    ASSERT_LT(list.highlight_position(), 2.5);
    key(KeyCode::Enter, true);
    EXPECT_EQ(provider.chosen, std::vector<int>{3});
}

TEST_F(VListHighlightTest, NoSelectableRowShowsNoHighlight) {
    provider.selectable = [](int) { return false; };
    start();
    key(KeyCode::Down, true);
    // The key still sets a glide speed, yet with nothing to land on the position stays below zero.
    EXPECT_EQ(list.highlight_speed(), 200.0);
    EXPECT_LT(list.highlight_position(), 0.0);
    ticks(10);
    EXPECT_LT(list.highlight_position(), 0.0);
    key(KeyCode::Enter, true);
    EXPECT_TRUE(provider.chosen.empty());
}

TEST_F(VListHighlightTest, PointerPressRemovesTheHighlight) {
    start();
    tap_key(KeyCode::Down);
    land();
    // A press at (10, 10) lands on the list; it removes the highlight instead of moving it.
    list.on_pointer_button(PointerEvent{10, 10, 0, 0, true});
    EXPECT_LT(list.highlight_position(), 0.0);
}

// A row can lie wholly in a border band, made but out of the viewport: the
// highlight gliding onto it brings it into view, at either end.
TEST_F(VListHighlightTest, ARowHiddenInABorderBandIsScrolledIntoView) {
    struct Case {
        const char* name;
        KeyCode key;
        int rows;
        int shown;  // the row at the viewport's top before the glide
        int target;
    };
    const Case cases[] = {
        {"up onto the first row, under the top border", KeyCode::Up, 100, 1, 0},
        {"down onto the last row, under the bottom border", KeyCode::Down, 14, 1, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list.scroll_border_max = 20;
        start(c.rows, 20);
        // 20 + 12 rows of 50 + 20 in the 640 of the list.
        if (c.key == KeyCode::Up) {
            list.scroll_to(c.shown);
            ticks(2);
            ASSERT_TRUE(list.top_reached());
            ASSERT_EQ(list.visible_rows().first, 1) << "row 0 lies in the top border";
        } else {
            list.scroll_to(c.shown);
            ticks(2);
            ASSERT_TRUE(list.end_reached());
            ASSERT_EQ(list.visible_rows().second, 12) << "row 13 lies in the bottom border";
        }
        tap_key(c.key);
        land();
        // At most 14 more presses, so a highlight that never reaches its target fails the ASSERT
        // below instead of looping.
        for (int press = 0; press < 14 && list.highlight_position() != c.target; ++press) {
            tap_key(c.key);
            land();
        }
        ASSERT_EQ(list.highlight_position(), c.target);
        double top = 0.0;
        double height = 0.0;
        ASSERT_TRUE(list.position_of(c.target, top, height));
        // Both ends of the target row must lie between the border bands, inside the list's own y
        // range.
        EXPECT_GE(top, list.y + list.scroll_border_min) << "the row shows";
        EXPECT_LE(top + height, list.y + list.height - list.scroll_border_max) << "the row shows";
        // Each case sets the border again; clearing it here leaves the fixture list without a
        // bottom border after the loop.
        list.scroll_border_max = 0;
    }
}

}  // namespace skin
