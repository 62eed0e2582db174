/*
 * Tests row insertion, the scroll and pointer fractions, and the height of a growing list.
 * Inserting rows is allowed only when the program profile says so: the test first uses a default
 * ProfileScope in an inner block, then one with list_inserts_rows. The other tests check values
 * computed from row counts and border sizes.
 */
#include <gtest/gtest.h>

#include "tests/framework/skin/elements/vlist/VListTestSupport.h"
#include "tests/support/ProfileScope.h"

namespace skin {

using namespace vlist_test;

namespace {

// A profile with only the row-insertion switch turned on.
ProgramProfile inserting_rows() {
    ProgramProfile profile;
    profile.list_inserts_rows = true;
    return profile;
}

}  // namespace

TEST_F(VListTest, InsertedRowGrowsInOnlyWhenTheProfileInsertsRows) {
    start();
    {
        ProfileScope plain{ProgramProfile{}};
        // With the default profile, insert_item refuses the row and the count stays at 1000.
        EXPECT_FALSE(list.insert_item(3));
        EXPECT_EQ(list.count(), 1000);
    }
    ProfileScope inserting(inserting_rows());
    const int top_of_2 = top_of(2);
    const int top_of_3 = top_of(3);
    ASSERT_TRUE(list.insert_item(3));
    EXPECT_EQ(list.count(), 1001);
    list.tick(kDt);  // the new row 3 is made, 0 px high
    EXPECT_EQ(top_of(4), top_of_3);
    // A 20 px growth in 0.1 s is 200 px/s. The rows above the insert keep their place, and the
    // rows below move down.
    list.tick(0.1);  // now 20 px high
    EXPECT_EQ(top_of(2), top_of_2);
    EXPECT_EQ(top_of(4), top_of_3 + 20);
    ticks(30);
    EXPECT_EQ(top_of(4), top_of_3 + kRowHeight);
    EXPECT_EQ(top_of(2), top_of_2);
}

TEST_F(VListTest, ScrollFractionFollowsTheRows) {
    start();
    double start_fraction = -1.0;
    double end_fraction = -1.0;
    list.scroll_fraction(start_fraction, end_fraction);
    EXPECT_DOUBLE_EQ(start_fraction, 0.0);
    // The end fraction is the viewport height divided by the content height of 1000 rows;
    // scrolling to row 500 adds 0.5 to both fractions.
    EXPECT_DOUBLE_EQ(end_fraction, static_cast<double>(kHeight) / (1000 * kRowHeight));
    list.scroll_to(500);
    ticks(1);
    list.scroll_fraction(start_fraction, end_fraction);
    EXPECT_DOUBLE_EQ(start_fraction, 0.5);
    EXPECT_DOUBLE_EQ(end_fraction, 0.5 + static_cast<double>(kHeight) / (1000 * kRowHeight));
}

TEST_F(VListTest, ScrollFractionOfAnEmptyListIsTheWhole) {
    start(0);
    double start_fraction = -1.0;
    double end_fraction = -1.0;
    list.scroll_fraction(start_fraction, end_fraction);
    EXPECT_EQ(start_fraction, 0.0);
    EXPECT_EQ(end_fraction, 1.0);
}

TEST(VListPointerFraction, DownTheNode) {
    struct Case {
        const char* name;
        int node_height;
        int pointer_y;
        double want;
    };
    // The fraction is (pointer_y - node.y) / height. For example, 200 against a node at 100 that
    // is 200 high gives 0.5, and a zero-height node gives 0.
    const Case cases[] = {
        {"top", 200, 100, 0.0},
        {"middle", 200, 200, 0.5},
        {"bottom", 200, 300, 1.0},
        {"flat node", 0, 150, 0.0},
    };
    for (const auto& c : cases) {
        Node node;
        node.y = 100;
        node.height = c.node_height;
        PointerEvent event;
        event.y = c.pointer_y;
        EXPECT_DOUBLE_EQ(VList::pointer_fraction(node, event), c.want) << c.name;
    }
}

TEST_F(VListTest, GrowingListMeasuresItsRows) {
    struct Case {
        const char* name;
        int rows;
        int want;
    };
    // Preferred height is the rows' height plus border_min (10) plus border_max (6); once placed,
    // the list rests at border_min.
    const Case cases[] = {
        {"three rows and the borders", 3, 3 * kRowHeight + 10 + 6},
        {"no rows: the borders", 0, 10 + 6},
    };
    for (const auto& c : cases) {
        FakeProvider rows;
        VList fresh;
        fresh.grow = true;
        fresh.scroll_border_min = 10;
        fresh.scroll_border_max = 6;
        fresh.set_provider(&rows);
        fresh.reset(c.rows);
        EXPECT_EQ(fresh.height_range().preferred, c.want) << c.name;
        fresh.place(kWidth, c.want);
        fresh.tick(kDt);
        EXPECT_EQ(fresh.scroll_position(), 10.0) << c.name;
    }
}

}  // namespace skin
