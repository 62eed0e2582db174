/*
 * Tests Table layout through HorizontalTable and VerticalTable, where the children's lengths on
 * the table's axis are shared out from their minimum and preferred sizes, their borders, their
 * ratios and their visibility. fill_table turns a list of Child values into Fixed nodes, which
 * report the same range on both axes, so every case runs on both tables. placed prints each
 * child's position and length so that whole layouts compare as one string. Further tests sweep
 * Table::share over many lengths to check that the shares add up, and check measurement, relayout
 * after showing a child, layout without allocation and the ratio list kept per child, both when
 * inserting and when loading from a skin.
 */
#include "framework/skin/elements/Table.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "framework/skin/elements/HorizontalTable.h"
#include "framework/skin/elements/VerticalTable.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"
#include "tests/support/AllocationCounter.h"

namespace skin {

namespace {

// A child with a fixed range on both axes.
class Fixed : public Node {
public:
    // Reports the same range on both axes, so one child serves both a horizontal and a vertical
    // table.
    explicit Fixed(Range wanted) : wanted_(wanted) {}
    void measure_width(Range& range) override { range = wanted_; }
    void measure_height(Range& range) override { range = wanted_; }

private:
    Range wanted_;
};

// One child to build: its preferred and minimum lengths, its table ratio, a border added on both
// sides, and whether it starts hidden.
struct Child {
    int preferred;
    int minimum;
    int32_t ratio{0};
    int border{0};  // on both sides
    bool hidden{false};
};

// "x+size" for each child on the table's axis, hidden ones included.
std::string placed(Table& table, bool horizontal) {
    std::string out;
    for (const auto& child : table.children) {
        const int at = horizontal ? child->x : child->y;
        const int size = horizontal ? child->width : child->height;
        // A blank separates the entries, none comes before the first.
        out += (out.empty() ? "" : " ") + std::to_string(at) + "+" + std::to_string(size);
    }
    return out;
}

void fill_table(Table& table, const std::vector<Child>& children) {
    for (const Child& c : children) {
        // Range takes the preferred length first, then the minimum.
        auto node = std::make_unique<Fixed>(Node::Range{c.preferred, c.minimum});
        node->border_min = {c.border, c.border};
        node->border_max = {c.border, c.border};
        node->visible = !c.hidden;
        // Appends each child at the end, with its ratio.
        table.insert_child_with_ratio(std::move(node), static_cast<int>(table.children.size()),
                                      c.ratio);
    }
}

TEST(Table, SharesItsLengthAmongTheChildren) {
    struct Case {
        const char* name;
        int extent;
        std::vector<Child> children;
        const char* want;  // positions start at 10
    };
    // At 100, the minimums 20 + 40 leave 40, split 20 and 20 into 40 and 60; at 200 past the
    // preferred 120, the extra 80 goes 1:3 into 80 and 120; at 30, half of each minimum gives 10
    // and 20; a 5 pixel border leaves 90 and moves the first child to 15; 100 over three gives 33,
    // 33 and 34.
    const Case cases[] = {
        {"minimums, then equal shares", 100, {{60, 20}, {60, 40}}, "10+40 50+60"},
        {"beyond the preferred sizes by ratio", 200, {{60, 20, 1}, {60, 40, 3}}, "10+80 90+120"},
        {"beyond the preferred sizes without ratios", 200, {{60, 20}, {60, 40}}, "10+60 70+60"},
        {"below the minimums in proportion", 30, {{60, 20}, {60, 40}}, "10+10 20+20"},
        {"no room at all", 0, {{60, 20}, {60, 40}}, "10+0 10+0"},
        {"margins first", 100, {{60, 20, 0, 5}, {60, 40}}, "15+35 55+55"},
        {"margins larger than the table", 8, {{60, 20, 0, 5}, {60, 40}}, "10+0 10+0"},
        {"hidden child takes nothing",
         100,
         {{60, 20}, {50, 50, 0, 0, true}, {60, 40}},
         "10+40 0+0 50+60"},
        {"a child preferring less than its minimum keeps the minimum",
         80,
         {{10, 30}, {100, 0}},
         "10+30 40+50"},
        {"a full child leaves its share to the others", 50, {{10, 30}, {20, 10}}, "10+30 40+20"},
        {"uneven shares add up", 100, {{100, 0}, {100, 0}, {100, 0}}, "10+33 43+33 76+34"},
    };
    for (const Case& c : cases) {
        for (const bool horizontal : {true, false}) {
            std::unique_ptr<Table> table;
            if (horizontal) {
                table = std::make_unique<HorizontalTable>();
            } else {
                table = std::make_unique<VerticalTable>();
            }
            fill_table(*table, c.children);
            // The table starts at 10 with the case's length on its own axis and gets 0 and 500 on
            // the other.
            table->set_x(horizontal ? 10 : 0, horizontal ? c.extent : 500);
            table->set_y(horizontal ? 0 : 10, horizontal ? 500 : c.extent);
            EXPECT_EQ(placed(*table, horizontal), c.want)
                << c.name << (horizontal ? " (htable)" : " (vtable)");
        }
    }
}

TEST(Table, TheOtherAxisIsPlacedLikeAPlainNode) {
    HorizontalTable table;
    fill_table(table, {{60, 20}, {30, 30}});
    // Only the second child is anchored to the top, so it keeps its 30 at 5 while the first child
    // spans the whole 50.
    table.children[1]->anchor_y = LayoutMode::MIN_SIDE;
    table.set_x(0, 100);
    table.set_y(5, 50);
    EXPECT_EQ(placed(table, false), "5+50 5+30");
}

// Whatever the claims, every pixel up to what the children can use is given
// out, and the work ends.
TEST(Table, SharesAlwaysAddUp) {
    using Claims = std::vector<Table::Claim>;
    // Each claim is preferred, minimum, ratio.
    const Claims sets[] = {
        {{60, 20, 0}, {60, 40, 0}},
        {{60, 20, 1}, {60, 40, 3}},
        {{10, 30, 0}, {100, 0, 0}, {5, 5, 0}},
        {{0, 0, 0}, {0, 0, 2}},
        {{7, 3, 0}, {9, 1, 0}, {11, 2, 0}, {1, 1, 1}},
        {{20, 50, 0}, {20, 50, 0}},
    };
    for (size_t set = 0; set < std::size(sets); ++set) {
        const Claims& claims = sets[set];
        int minimum = 0;
        int usable = 0;
        bool any_ratio = false;
        for (const auto& claim : claims) {
            minimum += claim.minimum;
            usable += std::max(claim.preferred, claim.minimum);
            any_ratio = any_ratio || claim.ratio > 0;
        }
        // Any available length, a negative one counted as 0, is given out in full, except that
        // above the minimums without a ratio the shares stop at the sum of each claim's larger of
        // preferred and minimum.
        for (int available = -5; available <= 300; ++available) {
            const std::vector<int> shares = Table::share(claims, available);
            const int sum = std::accumulate(shares.begin(), shares.end(), 0);
            int want = std::max(available, 0);
            if (available > minimum && !any_ratio) {
                want = std::min(available, usable);
            }
            ASSERT_EQ(sum, want) << "set " << set << " available " << available;
            for (size_t i = 0; i < shares.size(); ++i) {
                ASSERT_GE(shares[i], 0) << "set " << set << " available " << available;
                // Every share is at least 0, and at least its minimum whenever the length covers
                // all the minimums.
                if (available >= minimum) {
                    ASSERT_GE(shares[i], claims[i].minimum) << "set " << set;
                }
            }
        }
    }
}

TEST(Table, MeasuresTheSumOfItsVisibleChildren) {
    struct Case {
        const char* name;
        int design;
        std::vector<Child> children;
        int preferred;
        int minimum;
    };
    // The sum is 60 + 30 + 2 * 2 of border = 94 preferred and 20 + 30 + 4 = 54 minimum; a design
    // size of 120 raises only the preferred.
    const Case cases[] = {
        {"sum of the children", 0, {{60, 20}, {30, 30, 0, 2}}, 94, 54},
        {"design size raises only the preferred", 120, {{60, 20}, {30, 30}}, 120, 50},
        {"hidden children count nothing", 0, {{60, 20}, {30, 30, 0, 0, true}}, 60, 20},
    };
    for (const Case& c : cases) {
        HorizontalTable across;
        VerticalTable down;
        // Both tables get the same children; across is measured on its width, down on its height.
        for (Table* table : {static_cast<Table*>(&across), static_cast<Table*>(&down)}) {
            table->design_size = {c.design, c.design};
            fill_table(*table, c.children);
        }
        EXPECT_EQ(across.width_range().preferred, c.preferred) << c.name;
        EXPECT_EQ(across.width_range().minimum, c.minimum) << c.name;
        EXPECT_EQ(down.height_range().preferred, c.preferred) << c.name;
        EXPECT_EQ(down.height_range().minimum, c.minimum) << c.name;
    }
}

TEST(Table, ShowingAChildPlacesTheRowAgain) {
    HorizontalTable table;
    fill_table(table, {{60, 20}, {60, 40, 0, 0, true}});
    table.set_x(0, 100);
    table.set_y(0, 10);
    // The hidden child gets nothing, and the first takes its preferred 60.
    EXPECT_EQ(placed(table, true), "0+60 0+0");
    table.children[1]->set_visible(true);
    // Showing the child marks the table's layout as pending.
    EXPECT_TRUE(table.layout_pending);
    table.set_x(0, 100);
    table.set_y(0, 10);
    // Now the minimums 20 + 40 leave 40, shared 20 each, giving 40 and 60.
    EXPECT_EQ(placed(table, true), "0+40 40+60");
}

// A list row is laid out every time it comes into view: once laid out, a
// table lays out again without allocating.
TEST(Table, LayingOutAgainAllocatesNothing) {
    HorizontalTable table;
    // One child of each kind: with a ratio, plain, with a ratio and a border, and hidden.
    fill_table(table, {{60, 20, 1}, {30, 30}, {40, 10, 2, 3}, {50, 50, 0, 0, true}});
    table.set_x(0, 300);
    const std::string first = placed(table, true);
    const AllocationCounter counter;
    // Narrower and wider lengths, ending at 300, so the last layout must give the first one's
    // positions again.
    for (const int width : {120, 300, 90, 300}) {
        table.invalidate_layout();
        table.set_x(0, width);
    }
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(placed(table, true), first);
}

TEST(Table, ChildrenWithoutARatioCountAsZero) {
    HorizontalTable table;
    table.insert_child(std::make_unique<Fixed>(Node::Range{60, 20}), 0);
    // A child added without a ratio counts as 0, so past the preferred 120 the extra 80 all goes
    // to the ratio 3 child: 60 and 140.
    table.insert_child_with_ratio(std::make_unique<Fixed>(Node::Range{60, 40}), 1, 3);
    EXPECT_EQ(table.ratios, (std::vector<int32_t>{0, 3}));
    table.set_x(0, 200);
    table.set_y(0, 10);
    EXPECT_EQ(placed(table, true), "0+60 60+140");
}

class TableLoad : public element_test::SkinTest {};

TEST_F(TableLoad, KeepsOneRatioPerChild) {
    SkinNode first;
    first.strings = {{u"type", str(u"node")}};
    first.ints = {{u"table_ratio", 2}};
    SkinNode second;
    second.strings = {{u"type", str(u"node")}};
    // A copy of the first child, whose ratio is then replaced by 5; the second child has no
    // table_ratio and gets 0.
    SkinNode third = first;
    third.ints = {{u"table_ratio", 5}};
    SkinNode row;
    row.children = {first, second, third};
    skin.sections = {{u"Row", row}};
    load();

    HorizontalTable table;
    ASSERT_TRUE(table.load_from_skin(properties, u"Row"));
    EXPECT_EQ(table.ratios, (std::vector<int32_t>{2, 0, 5}));
    // Deleting the second child drops its ratio, leaving 2 and 5.
    delete table.children[1].get();
    EXPECT_EQ(table.ratios, (std::vector<int32_t>{2, 5}));
    // Loading again gives three entries, not five, so the ratio list holds one entry per loaded
    // child.
    ASSERT_TRUE(table.load_from_skin(properties, u"Row"));
    EXPECT_EQ(table.ratios, (std::vector<int32_t>{2, 0, 5}));
}

}  // namespace

}  // namespace skin
