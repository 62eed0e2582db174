/*
 * Tests the contact icon, which shows a PIM contact's name and photo. Nothing is looked up until
 * the first drawing: before it only the skin's image child shows. After it the unknown child holds
 * the photo cut through the stencil frame, or the skin's own picture when there is no photo, and
 * bad_image shows when the contact is gone or has neither name nor photo. A contact-changed event
 * for the icon's own contact resets it until the next drawing, and a tap asks the home screen to
 * open the contact.
 */
#include "shell/icons/links/ContactIcon.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/skin/elements/Image.h"
#include "tests/framework/foundation/drawing/PhotoFiles.h"
#include "tests/shell/icons/links/LinkSkinTest.h"
#include "tests/support/PimItems.h"

namespace panemo {

namespace {

class ContactIconTest : public icon_test::LinkSkinTest {
protected:
    // Builds a contact item whose only set field is the store's object id.
    std::unique_ptr<Icon> contact_icon(uint32_t oid) {
        ShellItem contact = item(u"contact");
        contact.contact.oid = oid;
        return make(contact);
    }
    static void draw(Icon& icon) {
        icon.place(64, 64);
        RenderSurface canvas(Size{64, 64});
        icon.draw_content(canvas, {0, 0});
    }
    // The first row of the picture "unknown" shows.
    static std::vector<uint16_t> unknown_row(const Icon& icon) {
        // Renders the picture the unknown child currently holds into a surface of its own and
        // returns row 0; every row of the stencil is alike, so one row is enough.
        const auto& unknown = dynamic_cast<const Image&>(*icon.find_child(u"unknown"));
        RenderSurface pixels;
        pixels.render_picture(unknown.picture);
        const platform::Surface& surface = *pixels.surface();
        return {surface.row(0), surface.row(0) + surface.width};
    }
    // What shows in place of the contact: "image", "unknown" or "bad_image".
    static std::u16string showing(const Icon& icon) {
        std::u16string seen;
        for (const char16_t* child : {u"image", u"unknown", u"bad_image"}) {
            if (shown(icon, child)) {
                // Joins the shown children with "+", so "image+bad_image" means two show at once.
                seen += seen.empty() ? child : u"+" + std::u16string(child);
            }
        }
        return seen;
    }
};

}  // namespace

TEST_F(ContactIconTest, ShowsTheNameAndTheSkinsPictureWhenThereIsNoPhoto) {
    const uint32_t oid = add_contact({pim_text(platform::kContactFirstName, u"Ann")});
    ASSERT_NE(oid, 0u);
    auto icon = contact_icon(oid);
    // Before any drawing the contact has not been looked up.
    EXPECT_EQ(showing(*icon), u"image");
    draw(*icon);
    EXPECT_EQ(label(*icon), u"Ann");
    EXPECT_EQ(showing(*icon), u"unknown");
    EXPECT_EQ(unknown_row(*icon), std::vector<uint16_t>(8, kUnknownColour));
}

TEST_F(ContactIconTest, APhotoIsCutToTheFrame) {
    const uint32_t oid = add_contact({pim_text(platform::kContactFirstName, u"Ann")});
    const auto red = photo_files::make_image(8, 8, {255, 0, 0, 255});
    ASSERT_TRUE(platform::PimStore::current()->set_photo(oid, photo_files::encode_png(red)));
    auto icon = contact_icon(oid);
    draw(*icon);
    EXPECT_EQ(showing(*icon), u"unknown");
    std::vector<uint16_t> expected(8, kFrameColour);
    expected[0] = 0xF81F;
    // The red photo shows only through column 1, the stencil's solid black, keeping that pixel's
    // 0x0020 beside the photo's 0xF800; column 0 stays the key colour and the rest stays the frame
    // colour.
    expected[1] = 0xF800 | 0x0020;
    EXPECT_EQ(unknown_row(*icon), expected);
}

TEST_F(ContactIconTest, AContactThatIsGoneIsBrokenUntilThePhoneChangesIt) {
    // 4242 is an id under which no contact was added.
    auto icon = contact_icon(4242);
    draw(*icon);
    EXPECT_EQ(showing(*icon), u"bad_image");
    ShellEvent other;
    other.contact_changed = true;
    other.contact_id = 17;
    // A change to another contact leaves the icon broken.
    store_->notify(other);
    EXPECT_EQ(showing(*icon), u"bad_image");
    ShellEvent changed = other;
    changed.contact_id = 4242;
    store_->notify(changed);
    // A change to its own contact resets the icon to image, with bad_image still shown until the
    // next drawing looks the contact up again and finds it still gone.
    EXPECT_EQ(showing(*icon), u"image+bad_image");
    draw(*icon);
    EXPECT_EQ(showing(*icon), u"bad_image");
}

TEST_F(ContactIconTest, ANamelessContactWithoutAPhotoIsBroken) {
    const uint32_t oid = add_contact({pim_text(platform::kContactMobileTel, u"+4912345")});
    ASSERT_NE(oid, 0u);
    auto icon = contact_icon(oid);
    // A phone number alone gives no name and no photo, which counts as broken.
    draw(*icon);
    EXPECT_EQ(showing(*icon), u"bad_image");
}

TEST_F(ContactIconTest, ATapOpensTheContactScreenFromTheIconsCentre) {
    auto icon = contact_icon(42);
    icon->grid_x = 64;
    icon->grid_y = 128;
    tap(*icon);
    ASSERT_EQ(recorder_->events.size(), 1u);
    EXPECT_TRUE(recorder_->events[0].open_contact);
    EXPECT_EQ(recorder_->events[0].contact_id, 42);
    // Centre in tap's 64 x 64 cell: 64 + 32 = 96 and 128 + 32 = 160.
    EXPECT_EQ(recorder_->events[0].x, 96);
    EXPECT_EQ(recorder_->events[0].y, 160);
}

}  // namespace panemo
