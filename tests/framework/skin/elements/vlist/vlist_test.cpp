#include <gtest/gtest.h>

#include <cmath>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"

namespace skin {

using namespace vlist_test;

namespace {

// Rows that fit in the height, plus the partial rows at both ends.
constexpr size_t kMostLiveRows = kHeight / kRowHeight + 2;

// How far down the content the view's top is, for rows all kRowHeight high:
// the rows above the first live one, less where that one starts.
double content_top(const VList& list) {
    return (list.row_above() + 1) * kRowHeight - list.scroll_position();
}

// A list of its own, set up as VListTest::start sets up the fixture's.
void start_list(VList& list, FakeProvider& rows, int border_min = 0) {
    list.scroll_border_min = border_min;
    list.place(kWidth, kHeight);
    list.set_provider(&rows);
    list.reset(1000);
    list.tick(kDt);
}

}  // namespace

TEST_F(VListTest, FirstRefillMakesOnlyTheRowsThatCoverTheView) {
    start();
    EXPECT_EQ(list.rows().size(), static_cast<size_t>(13));
    EXPECT_EQ(list.row_above(), -1);
    EXPECT_EQ(list.row_after(), 13);
    EXPECT_EQ(list.materialised_height(), 13 * kRowHeight);
}

TEST_F(VListTest, LiveRowsStayBoundedWhileScrolling) {
    start();
    for (int flick_number = 0; flick_number < 5; ++flick_number) {
        flick(600, -150);
        for (int i = 0; i < 200; ++i) {
            list.tick(kDt);
            ASSERT_LE(list.rows().size(), kMostLiveRows) << "tick " << i;
        }
    }
    EXPECT_GT(list.row_above(), 100);
    EXPECT_LT(provider.created, 1000);
}

// The braking law is dv/dt = -(2|v| + 9) px/s^2, applied once a 10 ms tick:
// the speed goes (v0 + 4.5) x 0.98^n - 4.5, which from 2000 px/s reaches 0
// on tick 302 (ln(2004.5 / 4.5) / -ln 0.98 = 301.9) after 986.4 px (the
// continuous law gives 3.05 s and 986.3 px).
TEST_F(VListTest, FlingIsClampedAndComesToRestAfterItsBrakingDistance) {
    start();
    flick(600, -150);  // dragged 150 px in 50 ms: 3000 px/s upward
    ASSERT_EQ(content_top(list), 150.0);
    ASSERT_EQ(list.velocity(), -VList::kMostReleaseVelocity);
    const double top = content_top(list);
    int ticks_to_rest = 0;
    double speed = -list.velocity();
    while (list.velocity() != 0.0 && ticks_to_rest < 1000) {
        list.tick(kDt);
        ++ticks_to_rest;
        ASSERT_LE(list.velocity(), 0.0) << "never turns back, tick " << ticks_to_rest;
        ASSERT_LT(-list.velocity(), speed) << "always slower, tick " << ticks_to_rest;
        speed = -list.velocity();
    }
    EXPECT_EQ(ticks_to_rest, 302);
    EXPECT_NEAR(content_top(list) - top, 986.4148, 1e-4);
    const double rest = content_top(list);
    ticks(10);
    EXPECT_EQ(content_top(list), rest) << "stays at rest";
}

// Let go beyond the top, the list springs back at 400 px/s (4 px a tick)
// and stops exactly on the border, never past it.
TEST_F(VListTest, OvershootSpringsBackToTheBorder) {
    struct Case {
        const char* name;
        int border_min;
        int pull;
        int ticks_to_rest;
    };
    const Case cases[] = {
        {"no border", 0, 30, 8}, {"with border", 12, 30, 8}, {"odd pull", 5, 33, 9}};
    for (const auto& c : cases) {
        VList fresh;
        FakeProvider rows;
        start_list(fresh, rows, c.border_min);
        fresh.on_pointer_button(press(100, 100, 0));
        fresh.on_pointer_move(at(100, 100 + c.pull, 100));
        fresh.on_pointer_button(at(100, 100 + c.pull, 1000));
        EXPECT_EQ(fresh.velocity(), 0.0) << c.name;
        EXPECT_EQ(fresh.scroll_position(), c.border_min + c.pull) << c.name;
        for (int tick = 1; tick <= 20; ++tick) {
            fresh.tick(kDt);
            ASSERT_GE(fresh.scroll_position(), c.border_min) << c.name << " tick " << tick;
            if (tick == 5) {
                EXPECT_EQ(fresh.scroll_position(), c.border_min + c.pull - 20) << c.name;
            }
            if (tick == c.ticks_to_rest - 1) {
                EXPECT_GT(fresh.scroll_position(), c.border_min) << c.name << ": not yet";
            }
            if (tick >= c.ticks_to_rest) {
                ASSERT_EQ(fresh.scroll_position(), c.border_min) << c.name << " tick " << tick;
            }
        }
        EXPECT_TRUE(rows.chosen.empty()) << c.name;
    }
}

TEST_F(VListTest, TapChoosesTheRowUnderIt) {
    start();
    list.on_pointer_button(press(100, 125, 0));
    ASSERT_NE(list.pressed_row(), nullptr);
    list.on_pointer_button(at(100, 125, 80));
    EXPECT_EQ(provider.chosen, std::vector<int>{2});
    EXPECT_EQ(list.pressed_row(), nullptr);
}

// A finger held on a moving list brakes it five times as hard: from the
// 1882 px/s it has three ticks after a 2000 px/s fling, it stops on tick 58
// after 185.6 px ((v + 4.5) x 0.9^n - 4.5 per tick), where the free list
// goes on for 299 ticks and 927.6 px (to tick 302 of the fling above).
TEST_F(VListTest, PressOnAMovingListBrakesAndChoosesNothing) {
    start();
    flick(600, -150);
    ticks(3);
    ASSERT_LT(list.velocity(), 0.0);
    const double top = content_top(list);
    list.on_pointer_button(press(100, 300, 2000));
    EXPECT_EQ(list.pressed_row(), nullptr);
    int ticks_to_rest = 0;
    while (list.velocity() != 0.0 && ticks_to_rest < 1000) {
        list.tick(kDt);
        ++ticks_to_rest;
    }
    EXPECT_EQ(ticks_to_rest, 58);
    EXPECT_NEAR(content_top(list) - top, 185.6334, 1e-4);
    list.on_pointer_button(at(100, 300, 2050));
    EXPECT_TRUE(provider.chosen.empty());
}

TEST_F(VListTest, ReleaseThatDoesNotChoose) {
    struct Case {
        const char* name;
        int move_by;  // 0: no move
        bool cancelled;
        bool selectable{true};
    };
    const Case cases[] = {
        {"a move of 10 px cancels the press", 10, false},
        {"a move of -10 px cancels the press", -10, false},
        {"a cancelled release chooses nothing", 0, true},
        // Its children (a bar of buttons) still get the press.
        {"a row that cannot be chosen is pressed but never chosen", 0, false, false},
    };
    for (const auto& c : cases) {
        FakeProvider rows;
        rows.selectable = [&c](int) { return c.selectable; };
        VList fresh;
        start_list(fresh, rows);
        fresh.on_pointer_button(press(100, 225, 0));
        ASSERT_NE(fresh.pressed_row(), nullptr) << c.name;
        if (c.move_by != 0) {
            fresh.on_pointer_move(at(100, 225 + c.move_by, 500));
            EXPECT_EQ(fresh.pressed_row(), nullptr) << c.name;
        }
        PointerEvent release = at(100, 225 + c.move_by, 600);
        release.cancelled = c.cancelled;
        fresh.on_pointer_button(release);
        EXPECT_TRUE(rows.chosen.empty()) << c.name;
        EXPECT_EQ(fresh.pressed_row(), nullptr) << c.name;
    }
}

TEST_F(VListTest, RemovedRowShrinksWithoutMovingTheRowsAboveTheAnchor) {
    start();
    const int top_of_4 = top_of(4);
    const int top_of_6 = top_of(6);
    list.remove_item(5);
    EXPECT_EQ(list.count(), 999);
    list.tick(0.1);  // 20 px of 50 gone
    EXPECT_EQ(top_of(4), top_of_4);
    EXPECT_EQ(top_of(5), top_of_6 - 20);  // the old row 6
    ticks(20);
    EXPECT_EQ(top_of(4), top_of_4);
    EXPECT_EQ(top_of(5), top_of_6 - kRowHeight);
    for (const auto& row : list.rows()) {
        EXPECT_NE(row.node->index, -1);
    }
}

TEST_F(VListTest, RemovedRowAboveTheSelectedRowKeepsTheSelectedRowInPlace) {
    start();
    list.scroll_to(20);
    list.selected_index = 26;
    ticks(1);
    const int top_of_26 = top_of(26);
    list.remove_item(23);
    for (int i = 0; i < 30; ++i) {
        list.tick(kDt);
        // The selected row is now index 25; the rows above move down instead.
        ASSERT_EQ(top_of(25), top_of_26) << "tick " << i;
    }
}

TEST_F(VListTest, ZeroHeightRowsNeverMakeOneRefillCreateTheWholeData) {
    struct Case {
        const char* name;
        int (*height)(int);
    };
    const Case cases[] = {
        {"every row empty", [](int) { return 0; }},
        {"every other row empty", [](int index) { return index % 2 ? 0 : kRowHeight; }},
    };
    for (const auto& c : cases) {
        FakeProvider rows;
        rows.row_height = c.height;
        VList fresh;
        start_list(fresh, rows);
        EXPECT_LE(rows.created, 2 * static_cast<int>(kMostLiveRows) + VList::kRefillMargin)
            << c.name;
        EXPECT_GT(rows.created, 0) << c.name;
    }
}

namespace {

// A row whose skin section is missing.
class UnskinnedRow : public ListItem {
public:
    void bind(VList*, const int&, bool) override {
        throw kelmon::NodeNotFoundInSkin{u"MenuElement"};
    }
};

class UnskinnedProvider : public VListItemProvider {
public:
    void on_select(VList*, const int&) override {}
    void create_item(std::unique_ptr<ListItem>& out, VList*, int) override {
        out = std::make_unique<UnskinnedRow>();
    }
};

}  // namespace

TEST_F(VListTest, MissingRowSectionEndsThroughTheFatalReport) {
    UnskinnedProvider unskinned;
    EXPECT_EXIT(
        {
            list.place(kWidth, kHeight);
            list.set_provider(&unskinned);
            list.reset(10);
            list.tick(kDt);
        },
        ::testing::ExitedWithCode(1), "Gluck: .*MenuElement.* @ VList");
}

TEST_F(VListTest, PullPastTheEndResistsAndSpringsBack) {
    start(20);  // 1000 px of rows in 640
    list.on_pointer_button(press(100, 600, 0));
    double moved = 0.0;
    for (int step = 1; step <= 10; ++step) {
        const double before = list.scroll_position();
        list.on_pointer_move(at(100, 600 - 50 * step, 10 * step));
        moved = list.scroll_position() - before;
        list.tick(kDt);
    }
    // Beyond the end the finger's 50 px move the rows less.
    ASSERT_EQ(list.row_after(), list.count());
    EXPECT_GT(moved, -50.0);
    EXPECT_LT(moved, 0.0);
    list.on_pointer_button(at(100, 100, 110));
    EXPECT_EQ(list.velocity(), 0.0);
    // Rows come in above while the list moves down, so the list's end is
    // followed instead of its scroll position. It comes back at 400 px/s
    // (4 px a tick), stops exactly at the bottom and never passes it.
    const auto gap = [this] { return kHeight - list.target_height() - list.scroll_position(); };
    const double pulled = gap();
    ASSERT_GT(pulled, 40.0);
    const int above = list.row_above();
    const int ticks_to_rest = static_cast<int>(std::ceil(pulled / 4.0));
    for (int tick = 1; tick <= ticks_to_rest + 10; ++tick) {
        list.tick(kDt);
        ASSERT_GE(gap(), 0.0) << "tick " << tick;
        if (tick == 10) {
            EXPECT_EQ(gap(), pulled - 40.0);
        }
        if (tick == ticks_to_rest - 1) {
            EXPECT_GT(gap(), 0.0) << "not yet";
        }
        if (tick >= ticks_to_rest) {
            ASSERT_EQ(gap(), 0.0) << "tick " << tick;
        }
    }
    EXPECT_LT(list.row_above(), above) << "rows came in above";
}

TEST_F(VListTest, IdleListIsNotRedrawn) {
    struct Case {
        const char* name;
        int (*height)(int);
    };
    const Case cases[] = {
        {"rows of 50 px", [](int) { return kRowHeight; }},
        {"some rows empty", [](int index) { return index % 3 ? kRowHeight : 0; }},
    };
    for (const auto& c : cases) {
        FakeProvider rows;
        rows.row_height = c.height;
        VList fresh;
        fresh.place(kWidth, kHeight);
        fresh.set_provider(&rows);
        fresh.reset(1000);
        RenderSurface surface;
        surface.recreate(Size{kWidth, kHeight});
        for (int frame = 0; frame < 5; ++frame) {
            fresh.tick(kDt);
            fresh.draw(surface, Point{0, 0});
        }
        fresh.tick(kDt);
        EXPECT_FALSE(fresh.needs_redraw()) << c.name;
    }
}

}  // namespace skin
