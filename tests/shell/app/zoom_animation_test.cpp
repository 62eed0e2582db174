/*
 * Renders ZoomAnimation between two solid pictures and measures where the opening picture lands. A
 * 40 x 40 new picture is drawn onto a 60 x 60 canvas at origin (10, 10) over an old one, and the
 * box covered by the new colour is found by scanning. Progress is set directly, so the cases can
 * pin the size to the square of the progress and the position to the path from the tap toward the
 * centre.
 */
#include "shell/app/ZoomAnimation.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/framework/foundation/animation/AnimationPictures.h"

namespace panemo {

namespace {

// These two values only have to differ, so that the scan can tell the opening picture's pixels
// from the old screen's.
constexpr uint16_t kShown = 0x07E0;
constexpr uint16_t kOld = 0x001F;

// Where the opening screen lands, as the first and last pixel it covers.
struct Drawn {
    int left{-1};
    int top{-1};
    int right{-1};
    int bottom{-1};
};

// Scans rows top to bottom. The first matching pixel sets all four edges, later ones widen left
// and right, and bottom takes the last matching row. If nothing matches, all four stay at -1,
// which equals the default Drawn of the progress 0 case.
Drawn drawn_rectangle(const Canvas& canvas) {
    Drawn drawn;
    const platform::Surface& surface = *canvas.surface();
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            if (surface.row(y)[x] != kShown) {
                continue;
            }
            if (drawn.left < 0) {
                drawn = {x, y, x, y};
            }
            drawn.left = std::min(drawn.left, x);
            drawn.right = std::max(drawn.right, x);
            drawn.bottom = y;
        }
    }
    return drawn;
}

}  // namespace

TEST(ZoomAnimation, GrowsFromTheTapToTheCentreWithTheSquareOfTheProgress) {
    struct Case {
        const char* name;
        Point tap;
        double progress;
        Drawn drawn;
    } cases[] = {
        // 40 x 40 at origin (10, 10); the tap at (10, 10) of the screen.
        {"nothing at the start", {10, 10}, 0.0, {}},
        // s = 0.25: 10 x 10 at 10 + 20 + (10 - 20) * 0.75 - 5 = 18 (-7.5 truncated to -7).
        {"a quarter of the size halfway, still near the tap", {10, 10}, 0.5, {18, 18, 27, 27}},
        {"full size over the whole screen at the end", {10, 10}, 1.0, {10, 10, 49, 49}},
        // Tapped right of the centre: x = 10 + 20 + (30 - 20) * 0.75 - 5 = 32 (7.5 truncated).
        {"from a tap right of the centre", {30, 20}, 0.5, {32, 25, 41, 34}},
    };
    for (const Case& c : cases) {
        ZoomAnimation animation(c.tap);
        RenderSurface from;
        RenderSurface to;
        animation.start(&make_picture(from, {40, 40}, kOld), 1,
                        &make_picture(to, {40, 40}, kShown));
        // Set directly rather than by running the animation, so that each case renders exactly one
        // known step.
        animation.progress = c.progress;
        RenderSurface canvas{Size{60, 60}};
        animation.render(canvas, {10, 10});
        const Drawn drawn = drawn_rectangle(canvas);
        EXPECT_EQ(drawn.left, c.drawn.left) << c.name;
        EXPECT_EQ(drawn.top, c.drawn.top) << c.name;
        EXPECT_EQ(drawn.right, c.drawn.right) << c.name;
        EXPECT_EQ(drawn.bottom, c.drawn.bottom) << c.name;
        if (c.progress < 1.0) {
            // (11, 49) lies inside the 40 x 40 area but outside every partial box above, so the
            // old picture must still show there. At progress 1.0 the new picture covers it, so
            // that case skips this check.
            EXPECT_EQ(pixel_at(canvas, 11, 49), kOld) << c.name << ": the screen below stays";
        }
    }
}

TEST(ZoomAnimation, ACloneStartsFromTheSamePoint) {
    // Only the tap point is given and start isn't called, so the clone should carry that point and
    // not be running either.
    ZoomAnimation animation({7, 9});
    auto clone = animation.clone();
    auto* zoom = dynamic_cast<ZoomAnimation*>(clone.get());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->centre(), (Point{7, 9}));
    EXPECT_FALSE(zoom->running());
}

}  // namespace panemo
