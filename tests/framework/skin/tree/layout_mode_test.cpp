/*
 * Checks the layout-mode arithmetic. layout_size and layout_position turn a mode, the two borders,
 * a preferred size and the parent's extent into a size and an offset. layout_contribution gives
 * what a child adds to its parent's measure, and parse_layout_mode reads a keyword. The last two
 * tests run the same rules through a real Node tree: one measures a parent from fixed-size
 * children, and one places a nested child in root coordinates.
 */
#include "framework/skin/tree/LayoutMode.h"

#include <gtest/gtest.h>

#include "framework/skin/tree/Node.h"

namespace skin {

namespace {

struct PlaceCase {
    const char* name;
    LayoutMode mode;
    int border_min, preferred, border_max, extent;
    int want_size, want_offset;
};

TEST(LayoutMode, SizeAndPositionFollowTheModeTable) {
    // Every row uses extent 100. BOTH_SIDE gives 100 - 10 - 20 = 70 at offset 10. MAX_SIDE with
    // preferred 30 and bmax 5 sits at 100 - 5 - 30 = 65. CENTER puts 31 at (100 - 31) / 2 = 34.
    // When the borders leave no room, the size is 0 and the offset stays at bmin, or at 0 for
    // MAX_SIDE.
    const PlaceCase cases[] = {
        {"both sides ignore the range", LayoutMode::BOTH_SIDE, 10, 500, 20, 100, 70, 10},
        {"max side fits", LayoutMode::MAX_SIDE, 0, 30, 5, 100, 30, 65},
        {"max side too big", LayoutMode::MAX_SIDE, 0, 200, 5, 100, 95, 0},
        {"max side ignores bmin in position", LayoutMode::MAX_SIDE, 7, 30, 5, 100, 30, 65},
        {"center truncates the half", LayoutMode::CENTER, 0, 31, 0, 100, 31, 34},
        {"min side capped by extent", LayoutMode::MIN_SIDE, 10, 200, 0, 100, 90, 10},
        {"ratio capped by both borders", LayoutMode::RATIO, 10, 200, 20, 100, 70, 10},
        {"no size keeps preferred", LayoutMode::MIN_SIDE_NO_SIZE, 3, 200, 0, 100, 200, 3},
        {"center no size", LayoutMode::CENTER_NO_SIZE, 0, 40, 0, 100, 40, 30},
        {"too small: both side", LayoutMode::BOTH_SIDE, 60, 10, 60, 100, 0, 60},
        {"too small: max side", LayoutMode::MAX_SIDE, 0, 30, 200, 100, 0, 0},
        {"too small: center keeps bmin", LayoutMode::CENTER, 60, 30, 60, 100, 0, 60},
        {"too small: min side", LayoutMode::MIN_SIDE, 120, 30, 0, 100, 0, 120},
        {"unknown value acts as ratio and min side", static_cast<LayoutMode>(42), 10, 200, 20, 100,
         70, 10},
    };
    for (const auto& c : cases) {
        // The position is computed from the size just returned, not from preferred, so the two
        // functions are checked as a pair.
        const int size = layout_size(c.mode, c.border_min, c.preferred, c.border_max, c.extent);
        EXPECT_EQ(size, c.want_size) << c.name;
        EXPECT_EQ(layout_position(c.mode, c.border_min, size, c.border_max, c.extent),
                  c.want_offset)
            << c.name;
    }
}

TEST(LayoutMode, OnlyCountingModesContribute) {
    // A counting mode adds both borders to the measure, 1 + 10 + 2 = 13, and an unknown value
    // counts the same way; every NO_SIZE mode adds nothing.
    EXPECT_EQ(layout_contribution(LayoutMode::CENTER, 1, 10, 2), 13);
    EXPECT_EQ(layout_contribution(static_cast<LayoutMode>(9), 1, 10, 2), 13);
    for (LayoutMode mode : {LayoutMode::MIN_SIDE_NO_SIZE, LayoutMode::MAX_SIDE_NO_SIZE,
                            LayoutMode::BOTH_SIDE_NO_SIZE, LayoutMode::CENTER_NO_SIZE}) {
        EXPECT_EQ(layout_contribution(mode, 1, 10, 2), 0);
    }
}

TEST(LayoutMode, KeywordsMatchExactly) {
    struct Case {
        const char* text;
        bool matches;
        LayoutMode want;
    };
    const Case cases[] = {
        {"CENTER", true, LayoutMode::CENTER},
        {"MAX_SIDE_NO_SIZE", true, LayoutMode::MAX_SIDE_NO_SIZE},
        {"center", false, LayoutMode::BOTH_SIDE},
        {"CENTER ", false, LayoutMode::BOTH_SIDE},
        {"", false, LayoutMode::BOTH_SIDE},
    };
    for (const auto& c : cases) {
        // A failed parse must leave the out value untouched, so each non-matching row expects the
        // BOTH_SIDE it started with. Matching is exact in case and spacing.
        LayoutMode mode = LayoutMode::BOTH_SIDE;
        EXPECT_EQ(parse_layout_mode(c.text, mode), c.matches) << c.text;
        EXPECT_EQ(mode, c.want) << c.text;
    }
}

// A node whose measure is fixed, standing in for content kinds.
class FixedNode : public Node {
public:
    FixedNode(Range horizontal) : horizontal_(horizontal) {}
    // Replaces the node's own width measure, so the parent sees this fixed range whatever the node
    // holds.
    void measure_width(Range& range) override { range = horizontal_; }

private:
    Range horizontal_;
};

TEST(LayoutMode, ParentMeasureCombinesCountingAndNoSizeChildren) {
    Node parent;
    // The first Range field feeds the preferred width and the second the minimum. This MIN_SIDE
    // child adds its border of 5 to both (60 + 5 = 65, 40 + 5 = 45), while the CENTER_NO_SIZE
    // child adds nothing.
    auto first = std::make_unique<FixedNode>(Node::Range{60, 40});
    first->anchor_x = LayoutMode::MIN_SIDE;
    first->border_min = {5, 0};
    auto second = std::make_unique<FixedNode>(Node::Range{90, 10});
    second->anchor_x = LayoutMode::CENTER_NO_SIZE;
    parent.insert_child(std::move(first), 0);
    parent.insert_child(std::move(second), 1);
    Node::Range range = parent.width_range();
    EXPECT_EQ(range.preferred, 65);
    EXPECT_EQ(range.minimum, 45);

    // A design width overrides the measured range, so both preferred and minimum become 70.
    parent.set_design_size({70, 0});
    range = parent.width_range();
    EXPECT_EQ(range.preferred, 70);
    EXPECT_EQ(range.minimum, 70);
}

TEST(LayoutMode, PlacementUsesRootCoordinates) {
    Node root;
    auto holder = std::make_unique<Node>();
    holder->anchor_x = LayoutMode::BOTH_SIDE;
    holder->border_min = {10, 0};
    holder->border_max = {20, 0};
    auto inner = std::make_unique<FixedNode>(Node::Range{31, 0});
    inner->anchor_x = LayoutMode::CENTER;
    Node* inner_ptr = inner.get();
    holder->insert_child(std::move(inner), 0);
    Node* holder_ptr = holder.get();
    root.insert_child(std::move(holder), 0);
    // place lays out the whole tree and clears layout_pending. The inner x is in root coordinates,
    // so it adds the holder's 10 to its own centred offset.
    root.place(100, 50);
    EXPECT_EQ(holder_ptr->x, 10);
    EXPECT_EQ(holder_ptr->width, 70);
    EXPECT_EQ(inner_ptr->width, 31);
    EXPECT_EQ(inner_ptr->x, 10 + 19);  // (70 - 31) / 2 truncated
    EXPECT_FALSE(root.layout_pending);
}

}  // namespace

}  // namespace skin
