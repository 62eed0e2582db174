/*
 * Checks how a slide animation splits a rectangle between the outgoing and incoming pictures at
 * half progress, for each of the four sides. It also checks that with no outgoing picture only the
 * incoming one is drawn, shifted in from side 0.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/SlideAnimation.h"
#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace foundation {

namespace {

constexpr uint16_t kNew = 0x07E0;
constexpr uint16_t kOldPictureColour = 0x001F;

}  // namespace

// A 20 x 10 picture at (10, 10) of a 40 x 30 canvas, halfway.
TEST(SlideAnimation, HalfwayEachSideShowsHalfOfEachPictureInsideTheRectangle) {
    // The 20 x 10 picture spans x 10..29 and y 10..19; old_part and new_part are neighbouring
    // pixels on either side of the split, so side 0 puts the old half on x 10..19 and the new half
    // on x 20..29.
    struct Case {
        const char* name;
        int side;
        Point old_part;  // a canvas pixel the old picture covers
        Point new_part;
    } cases[] = {
        {"right", 0, {19, 15}, {20, 15}},
        {"bottom", 1, {15, 14}, {15, 15}},
        {"left", 2, {20, 15}, {19, 15}},
        {"top", 3, {15, 15}, {15, 14}},
    };
    for (const Case& c : cases) {
        SlideAnimation animation(c.side);
        RenderSurface from;
        RenderSurface to;
        animation.start(&make_picture(from, {20, 10}, kOldPictureColour), 1,
                        &make_picture(to, {20, 10}, kNew));
        animation.progress = 0.5;
        RenderSurface canvas(Size{40, 30});
        animation.render(canvas, {10, 10});
        EXPECT_EQ(pixel_at(canvas, c.old_part.x, c.old_part.y), kOldPictureColour) << c.name;
        EXPECT_EQ(pixel_at(canvas, c.new_part.x, c.new_part.y), kNew) << c.name;
        // 200 is 20 x 10: the two halves fill the rectangle exactly and nothing lands outside it.
        EXPECT_EQ(drawn_pixels(canvas), 200) << c.name << ": clipped to the rectangle";
    }
}

TEST(SlideAnimation, WithoutAnOldPictureOnlyTheNewOneIsDrawn) {
    SlideAnimation animation(0);
    RenderSurface to;
    animation.start(nullptr, 1, &make_picture(to, {20, 10}, kNew));
    animation.progress = 0.5;
    RenderSurface canvas(Size{40, 30});
    animation.render(canvas, {10, 10});
    // Only the visible half of the new picture is drawn (10 x 10 = 100 pixels on x 20..29), and
    // the left half stays 0.
    EXPECT_EQ(drawn_pixels(canvas), 100);
    EXPECT_EQ(pixel_at(canvas, 29, 19), kNew);
    EXPECT_EQ(pixel_at(canvas, 19, 19), 0);
}

}  // namespace foundation
