/*
 * Checks how an Image fits, magnifies and draws its picture, how it sizes a node to the picture
 * when growing, and how a new picture or mask marks it for redraw or relayout. draw_image places
 * the image at (0, 0) on a black surface of its size, and painted_box reports the painted area as
 * an origin and a size. The loading test builds a skin from bitmaps and checks which op each
 * section yields: a mask blend, an alpha op or none.
 */
#include "framework/skin/elements/Image.h"

#include <gtest/gtest.h>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/foundation/pixel_ops/MaskBlendOp.h"
#include "tests/framework/skin/elements/ElementTestSupport.h"

namespace skin {

namespace {

using element_test::filled_surface;
using element_test::painted_box;

// The value solid pictures are filled with; the tests compare pixels against it and against the
// black below.
constexpr uint16_t kInk = 0x07E0;

Picture solid_picture(int width, int height) {
    return make_picture(filled_surface(width, height, kInk));
}

// An image of the size placed at (0, 0), drawn onto a black surface of the
// same size.
std::unique_ptr<platform::Surface> draw_image(Image& image, Size box) {
    image.set_x(0, box.width);
    image.set_y(0, box.height);
    auto target = platform::create_surface(box.width, box.height);
    image.draw(Canvas(target.get()), Point{0, 0});
    return target;
}

TEST(Image, FitsThePictureToTheNode) {
    struct Case {
        const char* name;
        Size picture;
        bool keep_ratio;
        const char* painted;
    };
    // With the ratio kept, 200 x 100 halves to 100 x 50 at y (100 - 50) / 2 = 25; 50 x 200 becomes
    // 25 x 100 at x (100 - 25) / 2 = 37; 20 x 10 is magnified four times to 80 x 40 at (10, 30); 5
    // x 5 stops at sixteen times, 80 x 80 at (10, 10).
    const Case cases[] = {
        {"wider than the node is shrunk to its width", {200, 100}, true, "0,25 100x50"},
        {"taller than the node is shrunk to its height", {50, 200}, true, "37,0 25x100"},
        {"a small picture is magnified four times", {20, 10}, true, "10,30 80x40"},
        {"magnified at most sixteen times", {5, 5}, true, "10,10 80x80"},
        {"an exact fit is drawn as it is", {100, 100}, true, "0,0 100x100"},
        {"without the ratio the picture covers the node", {20, 10}, false, "0,0 100x100"},
    };
    for (const Case& c : cases) {
        Image image;
        image.picture = solid_picture(c.picture.width, c.picture.height);
        image.save_aspect_ratio = c.keep_ratio;
        const auto target = draw_image(image, Size{100, 100});
        EXPECT_EQ(painted_box(*target, 0), c.painted) << c.name;
    }
}

TEST(Image, MagnifiesByRepeatingPixels) {
    auto surface = platform::create_surface(2, 1);
    surface->row(0)[0] = 0x1111;
    surface->row(0)[1] = 0x2222;
    Image image;
    image.picture = make_picture(std::move(surface));
    image.save_aspect_ratio = true;
    const auto target = draw_image(image, Size{100, 100});
    // 2 x 1 becomes 32 x 16 at (34, 42).
    EXPECT_EQ(painted_box(*target, 0), "34,42 32x16");
    // Sixteen-fold magnification turns each source pixel into a 16-pixel block: columns 34..49
    // take the first pixel and 50..65 the second, so x 49 and x 50 lie on either side of the seam.
    EXPECT_EQ(target->row(42)[49], 0x1111);
    EXPECT_EQ(target->row(57)[50], 0x2222);
}

TEST(Image, ChildrenAreNotDrawn) {
    Image image;
    auto child = std::make_unique<Image>();
    child->picture = solid_picture(4, 4);
    image.insert_child(std::move(child), 0);
    const auto target = draw_image(image, Size{10, 10});
    // An image with no picture of its own paints nothing, though its child has one.
    EXPECT_EQ(painted_box(*target, 0), "none");
}

TEST(Image, GrowsToThePicture) {
    struct Case {
        const char* name;
        bool keep_ratio;
        int node_width;
        int want_height;
    };
    // The 30 x 20 picture sets the width to 30. With the ratio kept, the height follows the node's
    // current width: 20 * 15 / 30 = 10 for a node 15 wide, while a node 40 wide still gets the
    // picture's own 20.
    const Case cases[] = {
        {"plain", false, 10, 20},
        {"kept ratio, wide node", true, 40, 20},
        {"kept ratio, narrow node", true, 15, 10},
    };
    for (const Case& c : cases) {
        Image image;
        image.picture = solid_picture(30, 20);
        image.grow = true;
        image.save_aspect_ratio = c.keep_ratio;
        image.set_x(0, c.node_width);
        const Node::Range width = image.width_range();
        const Node::Range height = image.height_range();
        EXPECT_EQ(width.preferred, 30) << c.name;
        EXPECT_EQ(width.minimum, 30) << c.name;
        EXPECT_EQ(height.preferred, c.want_height) << c.name;
        EXPECT_EQ(height.minimum, c.want_height) << c.name;
    }
    // Without grow, the picture asks for no width.
    Image flat;
    flat.picture = solid_picture(30, 20);
    EXPECT_EQ(flat.width_range().preferred, 0);
}

TEST(Image, NewPictureRedrawsOrRelaysOut) {
    for (const bool grow : {false, true}) {
        Image image;
        image.grow = grow;
        draw_image(image, Size{10, 10});
        ASSERT_FALSE(image.dirty);
        ASSERT_FALSE(image.layout_pending);
        const Picture picture = solid_picture(4, 4);
        // On a plain image a new picture only needs a redraw; a growing image needs a new layout
        // instead.
        image.set_picture(picture);
        // Placing it again redraws it.
        EXPECT_EQ(image.dirty, !grow);
        EXPECT_EQ(image.layout_pending, grow);
        draw_image(image, Size{10, 10});
        image.set_picture(picture);
        EXPECT_FALSE(image.dirty) << "same picture, grow " << grow;
    }
}

TEST(Image, MaskFollowsANewPicture) {
    Image image;
    image.picture = solid_picture(4, 4);
    image.mask = make_picture(filled_surface(4, 4, 0x001F));
    // The mask op is built from the old picture, yet the drawn pixel has the new picture's value,
    // so the op draws the new picture.
    image.op = std::make_unique<MaskBlendOp>(image.mask, image.picture);
    image.set_picture(make_picture(filled_surface(4, 4, 0xF800)));
    const auto target = draw_image(image, Size{4, 4});
    EXPECT_EQ(target->row(2)[2], 0xF800);
}

TEST(Image, DrawsAPieceOfAPictureThroughTheSamePieceOfItsMask) {
    // Two 2 x 1 frames side by side; the second is shown. Its mask takes the
    // source, keeps what lies below, and blends half way.
    auto surface = platform::create_surface(4, 1);
    auto weights = platform::create_surface(4, 1);
    const uint16_t pixels[] = {0x1111, 0x2222, 0xF800, 0xF800};
    const uint16_t mask_weights[] = {0, 31, 31, 16};
    for (int x = 0; x < 4; ++x) {
        surface->row(0)[x] = pixels[x];
        weights->row(0)[x] = mask_weights[x];
    }
    const Picture whole = make_picture(std::move(surface));
    const Picture whole_mask = make_picture(std::move(weights));
    const Point from{2, 0};
    const Point to{4, 1};
    Image image;
    // Picture and mask are cut with the same corners, (2, 0) to (4, 1), so the drawn frame lines
    // up pixel for pixel with its weights.
    image.set_picture_and_mask(*Picture::make(whole.source(), from, from, to, to),
                               *Picture::make(whole_mask.source(), from, from, to, to));
    const auto target = draw_image(image, Size{2, 1});
    EXPECT_EQ(target->row(0)[0], 0xF800);
    // The second pixel is compared with MaskBlendOp::blend of the black below, the source and
    // weight 16, not with a fixed number.
    EXPECT_EQ(target->row(0)[1], MaskBlendOp::blend(0, 0xF800, 16));
}

TEST(Image, PictureAndMaskRedrawOrRelayOut) {
    struct Case {
        const char* name;
        bool grow;
        Size mask;
        uint16_t want;
    };
    // Each image starts with an AlphaOp of 128. A 4 x 4 mask matching the picture blends, so its
    // weight 0 keeps black; a 2 x 2 mask or no mask gives a plain copy of kInk.
    const Case cases[] = {
        {"a fitting mask blends", false, {4, 4}, 0},
        {"a mask of another size is a plain copy", false, {2, 2}, kInk},
        {"without a mask a plain copy", true, {0, 0}, kInk},
    };
    for (const Case& c : cases) {
        Image image;
        image.grow = c.grow;
        image.op = std::make_unique<AlphaOp>(128);
        draw_image(image, Size{4, 4});
        const Picture mask = c.mask.width > 0
                                 ? make_picture(filled_surface(c.mask.width, c.mask.height, 0))
                                 : Picture();
        image.set_picture_and_mask(solid_picture(4, 4), mask);
        EXPECT_EQ(image.dirty, !c.grow) << c.name;
        EXPECT_EQ(image.layout_pending, c.grow) << c.name;
        // A mask of weight 0 keeps the black below.
        const auto target = draw_image(image, Size{4, 4});
        EXPECT_EQ(target->row(1)[1], c.want) << c.name;
    }
}

TEST(Image, HiddenImageFreesItsShrinkingSurface) {
    Image image;
    image.picture = solid_picture(200, 100);
    image.save_aspect_ratio = true;
    draw_image(image, Size{100, 100});
    // live_pixels() counts the pixels of live surfaces; hiding the image releases exactly the 200
    // x 100 it held for shrinking the picture.
    const int64_t shown = live_pixels();
    image.set_visible(false);
    EXPECT_EQ(live_pixels(), shown - 200 * 100);
}

class ImageLoad : public element_test::SkinTest {
protected:
    // Entry under key for the bitmap at position index in picture_names, with side in its last
    // four fields; the Masked section loads a 4 x 4 picture from side 4.
    static SkinNode::PictureEntry whole(const char16_t* key, uint8_t index, uint16_t side) {
        return {key, {0, 0, 0, 0, side, side, side, side}, index, 0};
    }
};

TEST_F(ImageLoad, ChoosesMaskOrAlpha) {
    write_bmp("pic", 4, 4, kInk);
    write_bmp("mask", 4, 4, 0x001F);
    write_bmp("small", 2, 2, 0x001F);
    skin.picture_names = {u"pic", u"mask", u"small"};
    SkinNode masked;
    masked.pictures = {whole(u"src", 0, 4), whole(u"mask", 1, 4)};
    // A "save_aspect_ratio" of 2 still reads as true, as the check below shows.
    masked.ints = {{u"alpha", 100}, {u"grow", 1}, {u"save_aspect_ratio", 2}};
    SkinNode wrong_mask;
    wrong_mask.pictures = {whole(u"src", 0, 4), whole(u"mask", 2, 2)};
    wrong_mask.ints = {{u"alpha", 100}};
    SkinNode alpha;
    alpha.pictures = {whole(u"src", 0, 4)};
    alpha.ints = {{u"alpha", 200}};
    SkinNode plain;
    plain.pictures = {whole(u"src", 0, 4)};
    skin.sections = {
        {u"Masked", masked}, {u"WrongMask", wrong_mask}, {u"Alpha", alpha}, {u"Plain", plain}};
    load();

    Image image;
    ASSERT_TRUE(image.load_from_skin(properties, u"Masked"));
    EXPECT_EQ(image.picture.size(), (Size{4, 4}));
    EXPECT_NE(dynamic_cast<MaskBlendOp*>(image.op.get()), nullptr);
    EXPECT_TRUE(image.grow);
    EXPECT_TRUE(image.save_aspect_ratio);

    struct Case {
        const char16_t* section;
        int level;  // -1: no operation
    };
    // A mask whose size differs from the picture falls back to an alpha op. An "alpha" of 100
    // gives level 1, 200 gives level 3, and a section with no "alpha" gets no op.
    const Case cases[] = {{u"WrongMask", 1}, {u"Alpha", 3}, {u"Plain", -1}};
    for (const Case& c : cases) {
        Image other;
        ASSERT_TRUE(other.load_from_skin(properties, c.section));
        auto* op = dynamic_cast<AlphaOp*>(other.op.get());
        EXPECT_EQ(op ? op->level() : -1, c.level) << c.level;
        EXPECT_FALSE(other.grow);
    }
}

}  // namespace

}  // namespace skin
