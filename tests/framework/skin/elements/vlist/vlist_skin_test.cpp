/*
 * Tests how VList comes from a skin: NodeFactory makes one for the kind "vlist", load_from_skin
 * reads border, flag and highlight keys from a named section, and the highlight picture is drawn
 * across its row. The SkinTest fixture writes bitmaps and skin sections, and load() turns them
 * into the properties the lists read.
 */
#include <gtest/gtest.h>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/Picture.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/skin/tree/NodeFactory.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"
#include "tests/framework/skin/elements/vlist/VListTestSupport.h"

namespace skin {

namespace {

// Pixel value used to fill the highlight bitmaps and then looked for in the drawn surface.
constexpr uint16_t kInk = 0x07E0;

class VListSkin : public element_test::SkinTest {};

TEST_F(VListSkin, KindMakesAList) {
    const auto node = NodeFactory::create(u"vlist");
    EXPECT_NE(dynamic_cast<VList*>(node.get()), nullptr);
}

TEST_F(VListSkin, ReadsItsKeys) {
    write_bmp("light", 4, 4, kInk);
    skin.picture_names = {u"light"};
    SkinNode keyed;
    // Each point key has two values; the list keeps the second one, which is 12 for the minimum
    // border and 8 for the maximum.
    keyed.points = {{u"scroll_border_min", {3, 12}}, {u"scroll_border_max", {5, 8}}};
    keyed.ints = {{u"locked", 1}, {u"grow", 1}, {u"highlight_alpha", 128}};
    keyed.pictures = {{u"highlight", {0, 0, 0, 0, 4, 4, 4, 4}, 0, 0}};
    SkinNode plain;
    skin.sections = {{u"Keyed", keyed}, {u"Plain", plain}};
    load();

    VList list;
    ASSERT_TRUE(list.load_from_skin(properties, u"Keyed"));
    EXPECT_EQ(list.scroll_border_min, 12);
    EXPECT_EQ(list.scroll_border_max, 8);
    EXPECT_TRUE(list.locked);
    EXPECT_TRUE(list.grow);
    EXPECT_EQ(list.highlight.size(), (Size{4, 4}));
    auto* op = dynamic_cast<AlphaOp*>(list.highlight_op.get());
    ASSERT_NE(op, nullptr);
    // A loaded list starts scrolled to its minimum border.
    EXPECT_EQ(list.scroll_position(), 12.0);

    VList bare;
    ASSERT_TRUE(bare.load_from_skin(properties, u"Plain"));
    EXPECT_EQ(bare.scroll_border_min, 0);
    EXPECT_FALSE(bare.locked);
    EXPECT_FALSE(bare.grow);
    // Without highlight_alpha, no blend op is made; with 128, an AlphaOp is made.
    EXPECT_EQ(bare.highlight_op, nullptr);
}

TEST_F(VListSkin, HighlightIsDrawnOverItsRow) {
    vlist_test::FakeProvider rows;
    VList list;
    list.highlight = make_picture(element_test::filled_surface(4, 4, kInk));
    list.place(vlist_test::kWidth, vlist_test::kHeight);
    list.set_provider(&rows);
    list.reset(100);
    list.tick(vlist_test::kDt);
    // Two Down taps: the first places the highlight on row 0, and the second glides it onto row 1.
    for (int press = 0; press < 2; ++press) {
        list.on_key(KeyEvent{KeyCode::Down, true, true});
        list.on_key(KeyEvent{KeyCode::Down, false, true});
    }
    for (int i = 0; i < 200 && list.highlight_speed() != 0.0; ++i) {
        list.tick(vlist_test::kDt);
    }
    ASSERT_EQ(list.highlight_position(), 1.0);
    auto surface = element_test::filled_surface(vlist_test::kWidth, vlist_test::kHeight, 0);
    list.draw(Canvas(surface.get()), Point{0, 0});
    struct Case {
        const char* name;
        int y;
        uint16_t want;
    };
    // With 50 px rows, row 1 spans y 50 to 99. The highlight must cover both the first and last
    // columns there and nowhere in rows 0 or 2.
    const Case cases[] = {{"row 0", 49, 0},
                          {"top of row 1", 50, kInk},
                          {"bottom of row 1", 99, kInk},
                          {"row 2", 100, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(surface->row(c.y)[0], c.want) << c.name;
        EXPECT_EQ(surface->row(c.y)[vlist_test::kWidth - 1], c.want) << c.name;
    }
}

}  // namespace

}  // namespace skin
