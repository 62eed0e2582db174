#include <gtest/gtest.h>

#include <cmath>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"

using namespace vlist_test;

namespace {

// Rows that fit in the height, plus the partial rows at both ends.
constexpr size_t kMostLiveRows = kHeight / kRowHeight + 2;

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

TEST_F(VListTest, FlingIsClampedAndSlowsByTheBrakingRule) {
    start();
    flick(600, -150);  // 3000 px/s upward
    ASSERT_EQ(list.velocity(), -2000.0);
    double velocity = list.velocity();
    int steps = 0;
    while (velocity != 0.0 && steps < 10000) {
        list.tick(kDt);
        const double want = std::min(0.0, velocity + (2.0 * std::abs(velocity) + 9.0) * kDt);
        ASSERT_DOUBLE_EQ(list.velocity(), want) << "step " << steps;
        velocity = list.velocity();
        ++steps;
    }
    EXPECT_EQ(velocity, 0.0);
}

TEST_F(VListTest, OvershootSpringsBackToTheBorder) {
    struct Case {
        const char* name;
        int border_min;
        int pull;
    };
    const Case cases[] = {{"no border", 0, 30}, {"with border", 12, 30}, {"odd pull", 5, 33}};
    for (const auto& c : cases) {
        VList fresh;
        FakeProvider rows;
        fresh.scroll_border_min = c.border_min;
        fresh.place(kWidth, kHeight);
        fresh.set_provider(&rows);
        fresh.reset(1000);
        fresh.tick(kDt);
        fresh.on_pointer_button(press(100, 100, 0));
        fresh.on_pointer_move(at(100, 100 + c.pull, 100));
        fresh.on_pointer_button(at(100, 100 + c.pull, 1000));
        EXPECT_EQ(fresh.velocity(), 0.0) << c.name;
        EXPECT_DOUBLE_EQ(fresh.scroll_position(), c.border_min + c.pull) << c.name;
        double previous = fresh.scroll_position();
        for (int i = 0; i < 20; ++i) {
            fresh.tick(kDt);
            const double want = std::max<double>(c.border_min, previous - 400.0 * kDt);
            ASSERT_DOUBLE_EQ(fresh.scroll_position(), want) << c.name << " tick " << i;
            previous = fresh.scroll_position();
        }
        EXPECT_EQ(fresh.scroll_position(), c.border_min) << c.name;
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

TEST_F(VListTest, PressOnAMovingListBrakesAndChoosesNothing) {
    start();
    flick(600, -150);
    ticks(3);
    const double moving = list.velocity();
    ASSERT_LT(moving, 0.0);
    list.on_pointer_button(press(100, 300, 2000));
    EXPECT_EQ(list.pressed_row(), nullptr);
    const double before = list.velocity();
    list.tick(kDt);
    EXPECT_DOUBLE_EQ(list.velocity(), std::min(0.0, before + 5.0 * (2.0 * -before + 9.0) * kDt));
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
        fresh.place(kWidth, kHeight);
        fresh.set_provider(&rows);
        fresh.reset(1000);
        fresh.tick(kDt);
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
        fresh.place(kWidth, kHeight);
        fresh.set_provider(&rows);
        fresh.reset(1000);
        fresh.tick(kDt);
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
    // followed instead of its scroll position.
    const auto gap = [this] { return kHeight - list.target_height() - list.scroll_position(); };
    ASSERT_GT(gap(), 0.0);
    double previous = gap();
    for (int i = 0; i < 40; ++i) {
        list.tick(kDt);
        ASSERT_DOUBLE_EQ(gap(), std::max(0.0, previous - 400.0 * kDt)) << "tick " << i;
        previous = gap();
    }
    EXPECT_EQ(gap(), 0.0);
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
