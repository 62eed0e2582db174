#include <gtest/gtest.h>

#include <algorithm>

#include "framework/foundation/animation/FlipAnimation.h"
#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace foundation {

namespace {

constexpr uint16_t kOld = 0x001F;

// The flip at a progress, drawn onto a fresh canvas.
void render_at(FlipAnimation& animation, double progress, const Canvas& canvas, Point origin) {
    animation.progress = progress;
    animation.render(canvas, origin);
}

}  // namespace

TEST(FlipAnimation, ShowsTheOldFrontThenTheNewPictureUpright) {
    FlipAnimation animation;
    RenderSurface from;
    RenderSurface to;
    animation.start(&make_picture(from, {20, 20}, kOld), 1, &make_striped_picture(to, {20, 20}));

    RenderSurface start(Size{20, 20});
    render_at(animation, 0.0, start, {0, 0});
    EXPECT_EQ(drawn_pixels(start), 400);
    EXPECT_EQ(pixel_at(start, 19, 19), kOld);

    RenderSurface end(Size{20, 20});
    render_at(animation, 1.0, end, {0, 0});
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(pixel_at(end, 0, row), row + 1) << "row " << row;
        EXPECT_EQ(pixel_at(end, 19, row), row + 1) << "row " << row;
    }

    RenderSurface late(Size{20, 20});
    render_at(animation, 0.75, late, {0, 0});
    EXPECT_GT(drawn_pixels(late), 0);
    EXPECT_NE(pixel_at(late, 10, 10), kOld);
}

TEST(FlipAnimation, WithoutAnOldPictureTheFirstHalfDrawsNothing) {
    FlipAnimation animation;
    RenderSurface to;
    animation.start(nullptr, 1, &make_striped_picture(to, {20, 20}));
    for (const double progress : {0.0, 0.25, 0.49}) {
        RenderSurface canvas(Size{20, 20});
        render_at(animation, progress, canvas, {0, 0});
        EXPECT_EQ(drawn_pixels(canvas), 0) << progress;
    }
    RenderSurface canvas(Size{20, 20});
    render_at(animation, 0.8, canvas, {0, 0});
    EXPECT_GT(drawn_pixels(canvas), 0);
}

TEST(FlipAnimation, PicturesWithoutAHalfHeightDrawNothingAndStillEnd) {
    struct Case {
        const char* name;
        Size to;
        bool draws;
    } cases[] = {
        {"one pixel high", {20, 1}, false},
        {"no height", {20, 0}, false},
        {"no width", {0, 20}, false},
        {"one pixel wide", {1, 20}, true},
    };
    for (const Case& c : cases) {
        FlipAnimation animation;
        RenderSurface from;
        RenderSurface to;
        animation.start(&make_picture(from, {20, 20}, kOld), 1, &make_striped_picture(to, c.to));
        for (const double progress : {0.0, 0.3, 0.5, 0.7, 1.0}) {
            RenderSurface canvas(Size{20, 20});
            render_at(animation, progress, canvas, {0, 0});
            if (!c.draws) {
                EXPECT_EQ(drawn_pixels(canvas), 0) << c.name << " at " << progress;
            } else if (progress == 0.0) {
                EXPECT_EQ(drawn_pixels(canvas), 20) << c.name << ": one column of the old";
            }
        }
        animation.progress = 0.0;
        animation.advance(0.41);
        EXPECT_FALSE(animation.running()) << c.name;
    }
}

// Partly outside the canvas, or beside a narrowed clip, the flip writes only
// the canvas pixels it may: none outside the clip (and the sanitizers catch
// any write outside the surface).
TEST(FlipAnimation, WritesOnlyInsideTheCanvasAndItsClip) {
    struct Case {
        const char* name;
        Point origin;
        Point top_left;  // of the canvas's clip
        Point bottom_right;
        int drawn;  // pixels at progress 1
    } cases[] = {
        {"off the top left", {-7, -5}, {0, 0}, {20, 20}, 13 * 15},
        {"off the bottom right", {12, 15}, {0, 0}, {20, 20}, 8 * 5},
        {"far off", {-30, 40}, {0, 0}, {20, 20}, 0},
        {"inside a narrow clip", {0, 0}, {4, 6}, {9, 8}, 5 * 2},
    };
    for (const Case& c : cases) {
        FlipAnimation animation;
        RenderSurface from;
        RenderSurface to;
        animation.start(&make_picture(from, {20, 20}, kOld), 1,
                        &make_striped_picture(to, {20, 20}));
        RenderSurface surface(Size{20, 20});
        const Canvas canvas(surface.surface(), c.top_left, c.bottom_right);
        for (const double progress : {0.0, 0.2, 0.45, 0.55, 0.8}) {
            render_at(animation, progress, canvas, c.origin);
        }
        // Where the node (20 x 20 at the origin) and the clip overlap.
        const int left = std::max(c.origin.x, c.top_left.x);
        const int top = std::max(c.origin.y, c.top_left.y);
        const int right = std::min(c.origin.x + 20, c.bottom_right.x);
        const int bottom = std::min(c.origin.y + 20, c.bottom_right.y);
        int stray = 0;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const bool allowed = x >= left && x < right && y >= top && y < bottom;
                stray += !allowed && pixel_at(surface, x, y) != 0;
            }
        }
        EXPECT_EQ(stray, 0) << c.name;
        RenderSurface clean(Size{20, 20});
        const Canvas end(clean.surface(), c.top_left, c.bottom_right);
        render_at(animation, 1.0, end, c.origin);
        EXPECT_EQ(drawn_pixels(clean), c.drawn) << c.name;
    }
    FlipAnimation animation;
    RenderSurface to;
    animation.start(nullptr, 1, &make_striped_picture(to, {20, 20}));
    RenderSurface canvas(Size{20, 20});
    render_at(animation, 1.0, canvas, {-7, -5});
    EXPECT_EQ(pixel_at(canvas, 0, 0), 6);
}

// A much taller old picture turning about its centre line swings its ends
// through the eye. Here (old picture ten times the new one's height, depth 2)
// the nearer end is at or behind the eye while its half height x sin(pi p)
// reaches the depth, from step 2 to step 15 of 20: then nothing is drawn
// rather than a projection through zero or negative depth. Before and after,
// the flip draws the old picture, then the new one upright, and never a
// colour that is in neither.
TEST(FlipAnimation, AMuchTallerOldPictureCannotPassTheEye) {
    FlipAnimation animation;
    RenderSurface from;
    RenderSurface to;
    animation.start(&make_picture(from, {20, 200}, kOld), 1, &make_striped_picture(to, {20, 20}));
    for (int step = 0; step <= 20; ++step) {
        RenderSurface canvas(Size{20, 20});
        render_at(animation, step / 20.0, canvas, {0, 0});
        const bool behind_the_eye = step >= 2 && step <= 15;
        EXPECT_EQ(drawn_pixels(canvas) == 0, behind_the_eye) << "step " << step;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 20; ++x) {
                const uint16_t pixel = pixel_at(canvas, x, y);
                EXPECT_TRUE(pixel == 0 || pixel == kOld || pixel <= 20)
                    << "step " << step << " at " << x << "," << y << ": " << pixel;
            }
        }
    }
    // Flat at the start, the old picture's middle covers the canvas (its
    // right column is left to rounding).
    RenderSurface start(Size{20, 20});
    render_at(animation, 0.0, start, {0, 0});
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 19; ++x) {
            EXPECT_EQ(pixel_at(start, x, y), kOld) << x << "," << y;
        }
    }
    RenderSurface end(Size{20, 20});
    render_at(animation, 1.0, end, {0, 0});
    EXPECT_EQ(drawn_pixels(end), 400);
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(pixel_at(end, 0, row), row + 1) << "row " << row;
        EXPECT_EQ(pixel_at(end, 19, row), row + 1) << "row " << row;
    }
}

}  // namespace foundation
