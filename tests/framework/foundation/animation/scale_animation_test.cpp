/*
 * Checks how ScaleAnimation and PopAnimation size the new picture as their progress runs. Each
 * case starts an animation on 20 x 20 pictures, sets the progress and draws it at (10, 10) on a
 * blank 40 x 40 canvas. It then counts the drawn pixels and samples corners. The square is centred
 * on the node, so its top left is 10 + (20 - side) / 2.
 */
#include <gtest/gtest.h>

#include "framework/foundation/animation/PopAnimation.h"
#include "framework/foundation/animation/ScaleAnimation.h"
#include "framework/foundation/pixel_ops/Rgb565.h"
#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace foundation {

namespace {

constexpr uint16_t kShown = 0x07E0;
constexpr uint16_t kOldColour = 0x001F;

// A 20 x 20 picture drawn at (10, 10) of a 40 x 40 canvas at a progress.
struct Frame {
    // Each Frame is a fresh canvas, so drawn_pixels counts only what one render wrote.
    RenderSurface canvas{Size{40, 40}};
};

void render_scaled_at(VisibilityAnimation& animation, double progress, Frame& frame,
                      bool with_old = false) {
    RenderSurface from;
    RenderSurface to;
    animation.start(with_old ? &make_picture(from, {20, 20}, kOldColour) : nullptr, 1,
                    &make_picture(to, {20, 20}, kShown));
    // The progress is set after start, so the chosen value is the one the render uses.
    animation.progress = progress;
    animation.render(frame.canvas, {10, 10});
}

}  // namespace

TEST(ScaleAnimation, GrowsWithTheSquareOfTheProgressFromTheCentre) {
    struct Case {
        const char* name;
        double progress;
        int side;  // of the square drawn
    } cases[] = {
        {"first frame draws nothing", 0.0, 0},
        {"a quarter of the size halfway", 0.5, 5},
        {"0.81 at 0.9", 0.9, 16},
        {"full size at the end", 1.0, 20},
    };
    // Each side is 20 x progress squared, cut to a whole number: at 0.9, 20 x 0.81 = 16.2 gives
    // 16, and at 0.5, 20 x 0.25 = 5.
    for (const Case& c : cases) {
        ScaleAnimation animation;
        Frame frame;
        render_scaled_at(animation, c.progress, frame);
        EXPECT_EQ(drawn_pixels(frame.canvas), c.side * c.side) << c.name;
        if (c.side > 0) {
            // For side 5 this is 10 + 15 / 2 = 17, so the square covers 17 to 21.
            const int first = 10 + (20 - c.side) / 2;
            EXPECT_EQ(pixel_at(frame.canvas, first, first), kShown) << c.name;
            EXPECT_EQ(pixel_at(frame.canvas, first + c.side - 1, first + c.side - 1), kShown)
                << c.name;
        }
    }
}

TEST(ScaleAnimation, OldPictureStaysBehindAndTheKeyColourIsTransparent) {
    ScaleAnimation animation;
    RenderSurface from;
    RenderSurface to;
    // Only the top-left pixel is the key colour, so the old picture should show there and nowhere
    // else.
    make_picture(to, {20, 20}, kShown).fill({0, 0}, {1, 1}, SolidFillOp(kKeyColour));
    animation.start(&make_picture(from, {20, 20}, kOldColour), -1, &to);
    Frame frame;
    animation.render(frame.canvas, {10, 10});
    EXPECT_EQ(pixel_at(frame.canvas, 10, 10), kOldColour);
    EXPECT_EQ(pixel_at(frame.canvas, 11, 10), kShown);

    // Halfway the new square is 5 wide from (17, 17), so (10, 10) shows only the old picture and
    // (20, 20) shows the new one.
    animation.progress = 0.5;
    Frame half;
    animation.render(half.canvas, {10, 10});
    EXPECT_EQ(pixel_at(half.canvas, 10, 10), kOldColour);
    EXPECT_EQ(pixel_at(half.canvas, 20, 20), kShown);
}

TEST(PopAnimation, OvershootsItsSizeBeforeSettling) {
    struct Case {
        const char* name;
        double progress;
        int side;
    } cases[] = {
        {"nothing at the start", 0.0, 0},
        {"past its size at two thirds", 2.0 / 3.0, 24},
        {"its own size at the end", 1.0, 20},
    };
    for (const Case& c : cases) {
        PopAnimation animation;
        Frame frame;
        render_scaled_at(animation, c.progress, frame);
        EXPECT_EQ(drawn_pixels(frame.canvas), c.side * c.side) << c.name;
    }
    PopAnimation animation;
    Frame frame;
    // At two thirds the side is 24, so the square starts at 10 + (20 - 24) / 2 = 8, two pixels
    // outside the node.
    render_scaled_at(animation, 2.0 / 3.0, frame);
    EXPECT_EQ(pixel_at(frame.canvas, 8, 8), kShown) << "outside the node's rectangle";
}

}  // namespace foundation
