/*
 * Checks that a progress bar clamps its value to the range 0 to 1 and sizes its line child to that
 * fraction of the bar's length, less the line's own x borders. It also checks that the bar asks
 * for a new layout only when the stored value changes, and that it finds its line when loaded from
 * a skin. Bar builds the bar by hand, with the line as child 0 and a right-anchored label as child
 * 1. Its place() lays the bar out at a fixed rectangle so positions can be checked in pixels.
 */
#include "framework/skin/elements/Progress.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

// A progress bar 100 x 10 at (20, 30) with a horizontal line and one other
// child.
struct Bar {
    // The borders are set on x only, so they move the line's start and shorten its length, while
    // its y and height follow the bar's.
    explicit Bar(int line_border_min = 0, int line_border_max = 0) {
        auto made = std::make_unique<Node>();
        made->id = u"#line";
        made->anchor_x = LayoutMode::MIN_SIDE;
        made->border_min = {line_border_min, 0};
        made->border_max = {line_border_max, 0};
        line = made.get();
        progress.insert_child(std::move(made), 0);
        auto label = std::make_unique<Node>();
        label->design_size = {30, 4};
        label->anchor_x = LayoutMode::MAX_SIDE;
        progress.insert_child(std::move(label), 1);
        progress.line = line;
    }
    void place() {
        progress.set_x(20, 100);
        progress.set_y(30, 10);
    }

    Progress progress;
    Node* line{nullptr};
};

TEST(Progress, ValueIsLimitedToOne) {
    struct Case {
        const char* name;
        double value;
        double stored;
    };
    const Case cases[] = {
        {"above one", 1.7, 1.0},    {"below zero", -0.5, 0.0},   {"inside", 0.25, 0.25},
        {"not a number", NAN, 0.0}, {"infinite", INFINITY, 1.0},
    };
    for (const Case& c : cases) {
        Progress progress;
        // Starting from 0.5 means an expected 0.0 or 1.0 can only come from set_value. NaN is
        // stored as 0 and infinity as 1.
        progress.value = 0.5;
        progress.set_value(c.value);
        EXPECT_EQ(progress.value, c.stored) << c.name;
    }
}

TEST(Progress, LineFollowsTheValue) {
    struct Case {
        const char* name;
        double value;
        int border_min;
        int border_max;
        int line_x;
        int line_width;
    };
    const Case cases[] = {
        {"empty", 0.0, 0, 0, 20, 0},
        {"below one pixel", 0.004, 0, 0, 20, 0},
        {"half", 0.5, 0, 0, 20, 50},
        {"full", 1.0, 0, 0, 20, 100},
        {"margins are not part of the length", 0.5, 2, 3, 22, 47},
    };
    // For the margins case the length is 100 - 2 - 3 = 95, and half of it, 47.5, truncates to 47
    // starting at 20 + 2 = 22. For "below one pixel", 0.004 of 100 is 0.4, which truncates to 0.
    for (const Case& c : cases) {
        Bar bar(c.border_min, c.border_max);
        // The first place() sizes the bar, set_value then marks the layout pending, and the second
        // place() lays the line out for the new value.
        bar.place();
        bar.progress.set_value(c.value);
        bar.place();
        EXPECT_EQ(bar.line->x, c.line_x) << c.name;
        EXPECT_EQ(bar.line->width, c.line_width) << c.name;
        EXPECT_EQ(bar.line->y, 30) << c.name;
        EXPECT_EQ(bar.line->height, 10) << c.name;
        // The other child is placed as a plain node places it.
        EXPECT_EQ(bar.progress.children[1]->x, 90) << c.name;
        EXPECT_EQ(bar.progress.children[1]->width, 30) << c.name;
    }
}

TEST(Progress, NewValueRelaysOutOnlyWhenItChanges) {
    Bar bar;
    bar.place();
    bar.progress.set_value(1.0);
    EXPECT_TRUE(bar.progress.layout_pending);
    bar.place();
    // 3.0 clamps to 1.0, the value already stored, so no new layout is requested.
    bar.progress.set_value(3.0);
    EXPECT_FALSE(bar.progress.layout_pending);
}

class ProgressLoad : public element_test::SkinTest {};

TEST_F(ProgressLoad, FindsItsLineBelowIt) {
    SkinNode line;
    line.strings = {{u"type", str(u"node")}, {u"id", str(u"#line")}};
    SkinNode frame;
    frame.strings = {{u"type", str(u"node")}};
    frame.children = {line};
    SkinNode with_line;
    with_line.children = {frame};
    skin.sections = {{u"WithLine", with_line}, {u"Bare", SkinNode{}}};
    load();

    Progress progress;
    ASSERT_TRUE(progress.load_from_skin(properties, u"WithLine"));
    // The line sits two levels down, under the frame node.
    EXPECT_EQ(progress.line, progress.children[0]->children[0].get());

    Progress bare;
    ASSERT_TRUE(bare.load_from_skin(properties, u"Bare"));
    EXPECT_EQ(bare.line, nullptr);
    // With no line, set_value and the layout calls still have to run; the test passes if they
    // return.
    bare.set_value(0.5);
    bare.set_x(0, 100);
    bare.set_y(0, 10);
}

}  // namespace

}  // namespace skin
