/*
 * Tests the keyword parser for visibility animations and the behaviour every kind shares: which
 * kind and side each keyword gives, that any other text gives null, and how long a run lasts in
 * each direction. It also covers how start takes over the caller's pictures and what a clone
 * keeps. kind_of and side_of turn a parsed animation into the numbers in the keywords table, so
 * each test loops over that one table.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/FlipAnimation.h"
#include "framework/foundation/animation/PopAnimation.h"
#include "framework/foundation/animation/ScaleAnimation.h"
#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/CopyOps.h"
#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace foundation {

namespace {

// The kind a keyword made: 0 scale, 1 pop, 2 slide, 3 flip, -1 none.
int kind_of(const VisibilityAnimation* animation) {
    if (!animation) {
        return -1;
    }
    // Pop is tested before scale so a pop animation counts as 1 even if it would also pass the
    // ScaleAnimation cast; any other non-null animation is counted as flip.
    if (dynamic_cast<const PopAnimation*>(animation)) {
        return 1;
    }
    if (dynamic_cast<const ScaleAnimation*>(animation)) {
        return 0;
    }
    return dynamic_cast<const SlideAnimation*>(animation) ? 2 : 3;
}

int side_of(const VisibilityAnimation* animation) {
    const auto* slide = dynamic_cast<const SlideAnimation*>(animation);
    return slide ? slide->side() : -1;
}

struct Keyword {
    const char* text;
    int kind;
    int side;
    double seconds;  // how long a run lasts
};

// Each row gives the kind and side that kind_of and side_of must report (-1 where it is not a
// slide) and the run time the tests below expect.
constexpr Keyword keywords[] = {
    {"scale", 0, -1, 0.2}, {"pop", 1, -1, 0.4}, {"right", 2, 0, 0.2}, {"bottom", 2, 1, 0.2},
    {"left", 2, 2, 0.2},   {"top", 2, 3, 0.2},  {"flip", 3, -1, 0.4},
};

}  // namespace

TEST(VisibilityAnimation, KeywordsMakeTheirKinds) {
    for (const Keyword& k : keywords) {
        const auto animation = parse_visibility_animation(std::string_view(k.text));
        EXPECT_EQ(kind_of(animation.get()), k.kind) << k.text;
        EXPECT_EQ(side_of(animation.get()), k.side) << k.text;
        // kind_of and side_of already cope with null, so this assert only guards the dereferences
        // below.
        ASSERT_TRUE(animation) << k.text;
        EXPECT_FALSE(animation->running()) << k.text;
        const auto* op = dynamic_cast<const AlphaOp*>(animation->op.get());
        ASSERT_NE(op, nullptr) << k.text;
        // A freshly parsed animation is idle and draws through an AlphaOp at level 0.
        EXPECT_EQ(op->level(), 0) << k.text;
    }
    EXPECT_EQ(kind_of(parse_visibility_animation(WStringView(u"pop")).get()), 1);
}

TEST(VisibilityAnimation, OtherTextsMakeNone) {
    // Matching is exact: a different case, a trailing space, empty text and a prefix all fail.
    for (const char* text : {"Scale", "fade", "", "flip ", "LEFT", "righ"}) {
        EXPECT_EQ(parse_visibility_animation(std::string_view(text)), nullptr) << text;
    }
    EXPECT_EQ(parse_visibility_animation(WStringView(u"p\u00f6p")), nullptr);
}

TEST(VisibilityAnimation, RunsLastTheirKindsTimeEitherWay) {
    for (const Keyword& k : keywords) {
        for (const int direction : {1, -1}) {
            const auto animation = parse_visibility_animation(std::string_view(k.text));
            RenderSurface from;
            RenderSurface to;
            animation->start(&make_picture(from, {4, 4}, 0x1234), direction,
                             &make_picture(to, {4, 4}, 0x4321));
            // Forward runs go from 0 to 1 and backward runs from 1 to 0. At 0.01 s short of the
            // kind's time the run is still going; at 0.01 s past it, it has stopped at the end
            // value and released both pictures.
            EXPECT_EQ(animation->progress, direction > 0 ? 0.0 : 1.0) << k.text;
            animation->advance(k.seconds - 0.01);
            EXPECT_TRUE(animation->running()) << k.text << " " << direction;
            EXPECT_FALSE(animation->to_surface.is_empty()) << k.text;
            animation->advance(0.02);
            EXPECT_FALSE(animation->running()) << k.text << " " << direction;
            EXPECT_EQ(animation->progress, direction > 0 ? 1.0 : 0.0) << k.text;
            EXPECT_TRUE(animation->from_surface.is_empty()) << k.text;
            EXPECT_TRUE(animation->to_surface.is_empty()) << k.text;
        }
    }
}

TEST(VisibilityAnimation, StartTakesThePixelsAndDropsTheOldOnes) {
    ScaleAnimation animation;
    RenderSurface from;
    RenderSurface to;
    animation.start(&make_picture(from, {3, 2}, 0x1111), 1, &make_picture(to, {5, 4}, 0x2222));
    // start moves the pixels out, leaving the caller's surfaces empty.
    EXPECT_TRUE(from.is_empty());
    EXPECT_TRUE(to.is_empty());
    EXPECT_EQ(animation.from_surface.surface_size(), (Size{3, 2}));
    EXPECT_EQ(pixel_at(animation.to_surface, 4, 3), 0x2222);
    // A restart without a "from" picture leaves none from before.
    animation.start(nullptr, -1, &make_picture(to, {6, 6}, 0x3333));
    EXPECT_TRUE(animation.from_surface.is_empty());
    EXPECT_EQ(animation.to_surface.surface_size(), (Size{6, 6}));
    EXPECT_EQ(animation.direction, -1);
}

TEST(VisibilityAnimation, ClonesAreIdleCopiesOfTheKind) {
    for (const Keyword& k : keywords) {
        const auto animation = parse_visibility_animation(std::string_view(k.text));
        RenderSurface to;
        // The op is swapped for a CopyOp before cloning, which shows that the clone gets a fresh
        // AlphaOp rather than the original's op.
        animation->op = std::make_unique<CopyOp>();
        animation->start(nullptr, 1, &make_picture(to, {4, 4}, 0x1234));
        const auto copy = animation->clone();
        EXPECT_EQ(kind_of(copy.get()), k.kind) << k.text;
        EXPECT_EQ(side_of(copy.get()), k.side) << k.text;
        EXPECT_EQ(copy->speed, animation->speed) << k.text;
        EXPECT_FALSE(copy->running()) << k.text;
        EXPECT_TRUE(copy->to_surface.is_empty()) << k.text;
        EXPECT_NE(dynamic_cast<const AlphaOp*>(copy->op.get()), nullptr) << k.text;
    }
}

}  // namespace foundation
