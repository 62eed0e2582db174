/*
 * Checks that a Clip cuts its children's drawing to its own rectangle, further cut by the canvas
 * clip, and that the canvas clip and its depth are as before once drawing ends.
 */
#include "framework/skin/elements/Clip.h"

#include <gtest/gtest.h>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/skin/elements/ColorFill.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

using element_test::painted_box;

TEST(Clip, CutsChildrenToItsRectangleAndRestoresTheClip) {
    Clip clip;
    auto child = std::make_unique<ColorFill>();
    child->anchor_x = LayoutMode::MIN_SIDE_NO_SIZE;
    child->anchor_y = LayoutMode::MIN_SIDE_NO_SIZE;
    child->design_size = {20, 20};
    // With MIN_SIDE_NO_SIZE on both axes and a border_min of -5, the 20 x 20 child starts 5 pixels
    // before the clip's corner.
    child->border_min = {-5, -5};
    clip.insert_child(std::move(child), 0);
    clip.set_x(4, 6);
    clip.set_y(2, 8);

    auto target = platform::create_surface(30, 30);
    Canvas canvas(target.get(), Point{0, 0}, Point{8, 30});
    clip.draw(canvas, Point{4, 2});
    // The child reaches from (-1, -3) to (19, 17); the clip keeps (4, 2) ..
    // (10, 10), and the canvas's own clip ends at x = 8.
    EXPECT_EQ(painted_box(*target, 0), "4,2 4x8");
    EXPECT_EQ(canvas.clip_top_left(), (Point{0, 0}));
    EXPECT_EQ(canvas.clip_bottom_right(), (Point{8, 30}));
    EXPECT_EQ(canvas.clip_depth(), 0);
}

}  // namespace

}  // namespace skin
