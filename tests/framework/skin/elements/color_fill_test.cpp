/*
 * Checks that a ColorFill paints its whole rectangle with one opaque RGB565 value whatever its
 * alpha, never draws its children, and reads its colour from a skin section.
 */
#include "framework/skin/elements/ColorFill.h"

#include <gtest/gtest.h>

#include "framework/foundation/drawing/Canvas.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

using element_test::painted_box;

TEST(ColorFill, FillsOpaqueInRgb565) {
    struct Case {
        const char* name;
        Color color;
        uint16_t pixel;
    };
    // In the first case 0xFF, 0x07 and 0x0F keep their top 5, 6 and 5 bits, 31, 1 and 1, so the
    // pixel is 31 << 11 | 1 << 5 | 1 = 0xF821.
    const Case cases[] = {
        {"low bits dropped", {0xFF, 0x07, 0x0F, 255}, 0xF821},
        {"mid grey", {0x80, 0x80, 0x80, 255}, 0x8410},
        {"alpha 0 is still opaque", {0x08, 0x04, 0xF8, 0}, 0x083F},
    };
    for (const Case& c : cases) {
        ColorFill fill;
        fill.color = c.color;
        // Children are covered: they are never drawn.
        auto child = std::make_unique<ColorFill>();
        child->color = {0, 0, 0, 255};
        fill.insert_child(std::move(child), 0);
        fill.set_x(2, 3);
        fill.set_y(1, 2);
        auto target = platform::create_surface(8, 4);
        fill.draw(Canvas(target.get()), Point{2, 1});
        EXPECT_EQ(painted_box(*target, 0), "2,1 3x2") << c.name;
        EXPECT_EQ(target->row(1)[2], c.pixel) << c.name;
        EXPECT_EQ(target->row(2)[4], c.pixel) << c.name;
    }
}

class ColorFillLoad : public element_test::SkinTest {};

TEST_F(ColorFillLoad, ReadsItsColourWithBlackByDefault) {
    SkinNode red;
    red.colors = {{u"color", {255, 0, 0}}};
    skin.sections = {{u"Red", red}, {u"Bare", SkinNode{}}};
    load();
    ColorFill fill;
    // Before loading, the colour is the constructor's {255, 0, 255, 255}; a section with no
    // "color" then sets opaque black rather than keeping the red.
    EXPECT_EQ(fill.color, (Color{255, 0, 255, 255}));
    ASSERT_TRUE(fill.load_from_skin(properties, u"Red"));
    EXPECT_EQ(fill.color, (Color{255, 0, 0, 255}));
    ASSERT_TRUE(fill.load_from_skin(properties, u"Bare"));
    EXPECT_EQ(fill.color, (Color{0, 0, 0, 255}));
}

}  // namespace

}  // namespace skin
