/*
 * Checks how a node with a ScaleAnimation changes its visibility. Hiding clears the visible flag
 * at once but keeps drawing a shrinking snapshot until the transition ends. Showing grows the
 * block from nothing, and a reversal partway through carries on from the current progress. Without
 * a usable transition, or without a change, the flag and the drawing change at once. Each test
 * starts from the fixture's placed form and counts pixels with drawn(), so 400 is the whole 20 x
 * 20 block and 0 is nothing.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/ScaleAnimation.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "framework/skin/tree/Node.h"
#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace skin {

namespace {

// Fills its rectangle and adds up the time it is ticked with.
class Block : public Node {
public:
    // Paints its own rectangle first, then lets Node draw the children over it.
    void draw_content(const Canvas& canvas, Point origin) override {
        fill_rect(canvas, origin, Size{width, height}, 0, 0, 255, 255);
        Node::draw_content(canvas, origin);
    }
    // Adds before forwarding, so ticked counts what reached this node even when Node holds the
    // children's ticks back.
    void tick(double seconds) override {
        ticked += seconds;
        Node::tick(seconds);
    }
    double ticked{0};
};

// With both anchors on the minimum side, border_min is the offset from the parent's corner. The
// parent owns the appended block, and the returned pointer only borrows it.
Block* add_block(Node& parent, Point at, Point size) {
    auto child = std::make_unique<Block>();
    Block* block = child.get();
    block->anchor_x = LayoutMode::MIN_SIDE;
    block->anchor_y = LayoutMode::MIN_SIDE;
    block->border_min = at;
    block->design_size = size;
    parent.insert_child(std::move(child), static_cast<int>(parent.children.size()));
    return block;
}

// A 40 x 40 form with a 20 x 20 block at (10, 10) that scales in and out.
class NodeTransition : public ::testing::Test {
protected:
    NodeTransition() {
        block = add_block(form, {10, 10}, {20, 20});
        // A 1 x 1 child inside the block, there to show whether the block passes its ticks on.
        inner = add_block(*block, {0, 0}, {1, 1});
        block->animation = std::make_unique<ScaleAnimation>();
        form.place(40, 40);
    }

    // The pixels the form draws on a fresh screen.
    int drawn() {
        RenderSurface screen(Size{40, 40});
        form.draw(screen);
        return drawn_pixels(screen);
    }

    Node form;
    Block* block{nullptr};
    Block* inner{nullptr};
};

}  // namespace

TEST_F(NodeTransition, HidingDropsTheFlagAtOnceAndDrawsUntilTheEnd) {
    block->set_visible_with_animation(false);
    EXPECT_FALSE(block->visible);
    EXPECT_EQ(block->animation->direction, -1);
    EXPECT_EQ(drawn(), 400);
    // The transition lasts 0.2 s: one 0.1 s tick reaches progress 0.5, where 25 pixels show, and
    // the second tick ends it.
    form.tick(0.1);
    EXPECT_EQ(drawn(), 25);
    form.tick(0.1);
    EXPECT_FALSE(block->animation->running());
    // The snapshot is released once the transition ends.
    EXPECT_TRUE(block->animation->to_surface.is_empty());
    EXPECT_EQ(drawn(), 0);
}

TEST_F(NodeTransition, ShowingGrowsFromNothingToTheNodeItself) {
    block->set_visible(false);
    block->set_visible_with_animation(true);
    EXPECT_TRUE(block->visible);
    EXPECT_EQ(drawn(), 0);
    form.tick(0.1);
    EXPECT_EQ(drawn(), 25);
    form.tick(0.1);
    EXPECT_FALSE(block->animation->running());
    EXPECT_EQ(drawn(), 400);
}

TEST_F(NodeTransition, HidingHalfwayThroughAShowTurnsBackFromThere) {
    block->set_visible(false);
    block->set_visible_with_animation(true);
    form.tick(0.1);
    // Reversing keeps the progress at 0.5 rather than restarting, and the 0.05 s tick then takes
    // off 0.05 / 0.2 = 0.25.
    block->set_visible_with_animation(false);
    EXPECT_FALSE(block->visible);
    EXPECT_EQ(block->animation->direction, -1);
    EXPECT_DOUBLE_EQ(block->animation->progress, 0.5);
    form.tick(0.05);
    EXPECT_DOUBLE_EQ(block->animation->progress, 0.25);
    block->set_visible_with_animation(true);
    EXPECT_EQ(block->animation->direction, 1);
    EXPECT_DOUBLE_EQ(block->animation->progress, 0.25);
}

TEST_F(NodeTransition, ChangesAtOnceWithoutATransitionOrWithoutAChange) {
    struct Case {
        const char* name;
        const char* keyword;
        bool start_visible;
        bool set;
    } cases[] = {
        {"no transition", nullptr, true, false},
        {"an unknown keyword", "Scale", false, true},
        {"already hidden", "scale", false, false},
        {"already shown", "scale", true, true},
    };
    for (const Case& c : cases) {
        // The upper-case "Scale" is not the keyword, so that case has either no animation or one
        // that never runs.
        block->animation =
            c.keyword ? parse_visibility_animation(std::string_view(c.keyword)) : nullptr;
        block->set_visible(c.start_visible);
        block->set_visible_with_animation(c.set);
        EXPECT_EQ(block->visible, c.set) << c.name;
        EXPECT_FALSE(block->animation && block->animation->running()) << c.name;
        EXPECT_EQ(drawn(), c.set ? 400 : 0) << c.name;
    }
}

TEST_F(NodeTransition, ARunningTransitionHoldsBackTheChildrensTicks) {
    block->set_visible_with_animation(false);
    // 0.15 s is still inside the 0.2 s transition, so the block is ticked and the inner block gets
    // nothing.
    form.tick(0.15);
    EXPECT_DOUBLE_EQ(block->ticked, 0.15);
    EXPECT_EQ(inner->ticked, 0.0);
    form.tick(0.1);
    form.tick(0.1);
    // Only one of the two later 0.1 s ticks reaches the child, so time spent in the transition is
    // not handed on afterwards.
    EXPECT_DOUBLE_EQ(inner->ticked, 0.1);
}

TEST_F(NodeTransition, SnapshotFollowsPendingLayoutAndTheCacheOperation) {
    block->set_design_size({12, 8});
    block->cache_op = std::make_unique<CopyOp>();
    block->set_visible_with_animation(false);
    // The new size is not placed yet, and the snapshot still takes 12 x 8, so the layout is
    // brought up to date first.
    EXPECT_EQ(block->animation->to_surface.surface_size(), (Size{12, 8}));
    const auto* op = dynamic_cast<const CopyOp*>(block->animation->op.get());
    ASSERT_NE(op, nullptr);
    // The transition holds its own CopyOp rather than the node's.
    EXPECT_NE(op, block->cache_op.get());
}

TEST_F(NodeTransition, ACacheWhosePixelsATransitionTookIsDrawnAgain) {
    form.cache = true;  // copied whole, key colour and all
    // 1600 = 40 x 40: the cache is drawn in full.
    EXPECT_EQ(drawn(), 1600);
    ScaleAnimation screen_change;
    // The transition is started on the form's render cache and takes its pixels. The form is not
    // marked dirty, yet the next draw still shows all 1600 pixels, so the cache is filled again.
    screen_change.start(nullptr, 1, &form.render_cache());
    EXPECT_FALSE(form.dirty);
    EXPECT_EQ(drawn(), 1600);
}

}  // namespace skin
