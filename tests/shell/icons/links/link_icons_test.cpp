/*
 * Tests link, file, setting and favourite icons on a device that SetUp fills with programs,
 * shortcuts, a document and icon bitmaps. Link and file icons look up their system icon on the
 * first drawing, share it through the item store's icon cache, and show bad_image instead when the
 * target is missing. A tap starts or opens the target, seen as a journal line. A program kind with
 * its own skin picture uses that picture, only a link to Pellow carries the unread SMS count, and
 * a favourite's path splits into a name and an address.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/elements/Image.h"
#include "shell/icons/SystemIcon.h"
#include "tests/shell/icons/links/LinkSkinTest.h"

namespace panemo {

namespace {

using icon_test::narrow;

// Solid fill for every icon bitmap SetUp writes.
constexpr uint16_t kIconColour = 0xF800;

class LinkIconTest : public icon_test::LinkSkinTest {
protected:
    void SetUp() override {
        LinkSkinTest::SetUp();
        // notes.exe gets a bitmap beside it named after the program, and the Notes shortcut points
        // at it.
        install_entry("Windows/notes.exe");
        device.write_file("Windows/notes.exe.ico.bmp", icon_picture());
        install_entry("Windows/ctlpnl.exe");
        // kinds.txt maps the txt extension to text.bmp, so a.txt has an icon to find.
        device.write_file("Windows/Icons/kinds.txt", "txt = text.bmp\r\n");
        device.write_file("Windows/Icons/text.bmp", icon_picture());
        device.write_file("My Documents/a.txt", "a");
        device.write_file("Windows/Start Menu/Programs/Notes.lnk", "18#\\Windows\\notes.exe");
        // Gone.lnk points at a program that is never installed, the failing case for both the icon
        // lookup and the start.
        device.write_file("Windows/Start Menu/Programs/Gone.lnk", "17#\\Windows\\gone.exe");
    }

    std::string icon_picture() {
        auto surface = platform::create_surface(8, 8);
        for (int y = 0; y < 8; ++y) {
            std::fill(surface->row(y), surface->row(y) + 8, kIconColour);
        }
        // Returned as file bytes so device.write_file can store it.
        return bmp_file_bytes(*surface);
    }

    static void draw(Icon& icon) {
        icon.place(64, 64);
        RenderSurface canvas(Size{64, 64});
        icon.draw_content(canvas, {0, 0});
    }
    static const SystemIcon& icon_node(const Icon& icon) {
        return dynamic_cast<const SystemIcon&>(*icon.find_child(u"iconnode"));
    }
};

}  // namespace

TEST_F(LinkIconTest, AProgramKindShowsItsOwnSkinPicture) {
    auto icon = make(item(u"calc", u"\\Windows\\Start Menu\\Programs\\Tools\\Calculator.lnk"));
    const auto& image = dynamic_cast<const Image&>(*icon->find_child(u"image"));
    const auto& own = dynamic_cast<const Image&>(*icon->find_child(u"image_calc"));
    // The generic image child takes the picture of image_calc, the child SetUp adds to the
    // LinkIcon section for the calc kind, and the system icon node stays hidden.
    EXPECT_TRUE(image.picture == own.picture);
    EXPECT_FALSE(shown(*icon, u"iconnode"));
}

TEST_F(LinkIconTest, OnlyALinkToPellowShowsTheUnreadSmsCount) {
    const char16_t* key = u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
    ASSERT_TRUE(registry_write_dword(key, u"Count", 3));
    // No Pellow.lnk is written to the device; the label still comes from the shortcut's name.
    auto pellow = make(item(u"link", u"\\Windows\\Start Menu\\Programs\\Pellow.lnk"));
    auto notes = make(item(u"link", u"\\Windows\\Start Menu\\Programs\\Notes.lnk"));
    EXPECT_EQ(label(*pellow), u"Pellow");
    EXPECT_EQ(badge(*pellow), u"3");
    // Notes gets no badge for the same count, so the badge depends on the target and not only on
    // the kind.
    EXPECT_EQ(badge(*notes), u"");
    ASSERT_TRUE(registry_write_dword(key, u"Count", 12));
    ShellEvent tick;
    tick.refresh_status = true;
    store_->notify(tick);
    EXPECT_EQ(badge(*pellow), u"12");
    EXPECT_EQ(badge(*notes), u"");
    ASSERT_TRUE(registry_write_dword(key, u"Count", 0));
    // A zero count hides the badge on the next status refresh.
    store_->notify(tick);
    EXPECT_EQ(badge(*pellow), u"");
}

TEST_F(LinkIconTest, LinksAndFilesFindTheirIconOnceOnTheirFirstDrawing) {
    struct Case {
        ShellItem item;
        bool found;
    };
    const Case cases[] = {
        {item(u"link", u"\\Windows\\Start Menu\\Programs\\Notes.lnk"), true},
        {item(u"link", u"\\Windows\\Start Menu\\Programs\\Gone.lnk"), false},
        {item(u"file", u"\\My Documents\\a.txt"), true},
        {item(u"file", u"\\My Documents\\gone.txt"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.item.path));
        auto icon = make(c.item);
        EXPECT_EQ(icon->parameter(), c.item.path);
        // No icon is looked up when the icon is made.
        EXPECT_FALSE(icon_node(*icon).has_icon());
        draw(*icon);
        // After drawing, a found target shows iconnode and image; a missing one hides both and
        // shows bad_image.
        EXPECT_EQ(icon_node(*icon).has_icon(), c.found);
        EXPECT_EQ(shown(*icon, u"iconnode"), c.found);
        EXPECT_EQ(shown(*icon, u"image"), c.found);
        EXPECT_EQ(shown(*icon, u"bad_image"), !c.found);
    }
    // A second icon of the same file and a second drawing take the cached
    // icon.
    const size_t cached = store_->icons().size();
    auto again = make(item(u"link", u"\\Windows\\Start Menu\\Programs\\Notes.lnk"));
    draw(*again);
    draw(*again);
    EXPECT_TRUE(icon_node(*again).has_icon());
    // The cache size is unchanged, so neither the new icon nor its second drawing added an entry.
    EXPECT_EQ(store_->icons().size(), cached);
}

TEST_F(LinkIconTest, ATapStartsTheTargetAndAFailureShowsTheBrokenPicture) {
    struct Case {
        ShellItem item;
        const char* journal;  // null: the start fails
    };
    // The key is passed as arguments: a link to an exe with key -n starts it with -n, a
    // control-panel kind or a setting starts ctlpnl.exe with its key, and a file is opened.
    const Case cases[] = {
        {item(u"link", u"\\Windows\\notes.exe", u"-n"), "start \\Windows\\notes.exe -n"},
        {item(u"link", u"\\Windows\\gone.exe"), nullptr},
        {item(u"file", u"\\My Documents\\a.txt"), "open \\My Documents\\a.txt"},
        {item(u"file", u"\\My Documents\\gone.txt"), nullptr},
        {item(u"cplmain.cpl,17", u"", u"cplmain.cpl,17"),
         "start \\Windows\\ctlpnl.exe cplmain.cpl,17"},
        {item(u"setting", u"", u"bt.cpl,0"), "start \\Windows\\ctlpnl.exe bt.cpl,0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.item.kind + u" " + c.item.path));
        // The journal is deleted before each case, so journal() holds only that case's tap.
        std::filesystem::remove(device.root() / "journal.log");
        auto icon = make(c.item);
        tap(*icon);
        EXPECT_EQ(journal(),
                  c.journal ? std::vector<std::string>{c.journal} : std::vector<std::string>{});
        // A failed start shows bad_image and hides image, the same swap a failed icon lookup
        // makes.
        EXPECT_EQ(shown(*icon, u"bad_image"), c.journal == nullptr);
        EXPECT_EQ(shown(*icon, u"image"), c.journal != nullptr);
    }
}

TEST_F(LinkIconTest, ASettingsPageTheStoreDoesNotKnowIsBroken) {
    // The store knows no gone.cpl, so the label stays empty and the first drawing finds no icon.
    auto icon = make(item(u"setting", u"", u"gone.cpl,3"));
    EXPECT_EQ(icon->kind(), u"setting");
    // For a setting the parameter is the key, since the path is empty.
    EXPECT_EQ(icon->parameter(), u"gone.cpl,3");
    EXPECT_EQ(label(*icon), u"");
    draw(*icon);
    EXPECT_TRUE(shown(*icon, u"bad_image"));
    EXPECT_FALSE(shown(*icon, u"iconnode"));
    EXPECT_FALSE(shown(*icon, u"image"));
}

TEST_F(LinkIconTest, AFavouriteShowsItsNameAndOpensItsAddress) {
    // Favourites start through iexplore.exe, so it is installed first.
    install_entry("Windows/iexplore.exe");
    struct Case {
        const char16_t* path;
        const char16_t* name;
        const char* opened;
    };
    // The name ends at the first run of '|' and the rest, later runs included, is the address; a
    // path without a run serves as both name and address.
    const Case cases[] = {
        {u"News|||||http://news.example/", u"News",
         "start \\Windows\\iexplore.exe http://news.example/"},
        {u"A|||||b|||||c", u"A", "start \\Windows\\iexplore.exe b|||||c"},
        {u"http://bare.example/", u"http://bare.example/",
         "start \\Windows\\iexplore.exe http://bare.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(narrow(c.path));
        std::filesystem::remove(device.root() / "journal.log");
        auto icon = make(item(u"url", c.path));
        EXPECT_EQ(icon->parameter(), c.path);
        EXPECT_EQ(label(*icon), c.name);
        tap(*icon);
        EXPECT_EQ(journal(), std::vector<std::string>{c.opened});
    }
}

}  // namespace panemo
