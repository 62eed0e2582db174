/*
 * Tests the base icon: how save writes page, kind and parameter into one byte record and reports a
 * write that falls short, and how a loaded icon binds and shows its skin children. BareIcon's
 * constructor calls load_icon at once, so each test adds its section and calls load() before
 * building the icon. Edit mode, the delete hit test, the badge, the bottom child and the centre
 * are driven through public calls and read back from the children that BareIcon opens.
 */
#include "shell/icons/Icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/foundation/io/MemoryWriter.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Image.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/shell/icons/IconSkinTest.h"

namespace panemo {

namespace {

// An icon of the base class alone, its children open to the test.
class BareIcon : public Icon {
public:
    BareIcon(Properties& properties, const std::u16string& section, WString kind)
        : Icon(std::move(kind), u"") {
        // Loading inside the constructor means a missing section or child throws before the object
        // exists, which AMissingChildOrSectionThrows relies on.
        load_icon(properties, section);
    }
    using Icon::bad_image_;
    using Icon::button_;
    using Icon::centre;
    using Icon::delete_node_;
    using Icon::indicator_;
    using Icon::indicator_text_;
};

class IconTest : public icon_test::IconSkinTest {
protected:
    // Every icon loads the section "TestIcon", so a test must add that section and call load()
    // first; the kind defaults to link.
    BareIcon make(WString kind = u"link") {
        return BareIcon(properties, u"TestIcon", std::move(kind));
    }
};

}  // namespace

TEST_F(IconTest, SavesPageKindAndParameterAsTheRecordEncoding) {
    add_icon_section(u"TestIcon");
    load();
    struct Case {
        const char16_t* kind;
        const char16_t* parameter;
        int page;
        std::vector<uint8_t> bytes;
    };
    // One case has an empty parameter and page 2, the other a negative page and a parameter with a
    // run of '|' characters, which must be written through unchanged.
    const Case cases[] = {
        {u"plus", u"", 2, {2, 0, 0, 0, 4, 'p', 0, 'l', 0, 'u', 0, 's', 0, 0}},
        {u"url", u"a|||||b", -1, {0xFF, 0xFF, 0xFF, 0xFF, 3, 'u', 0, 'r', 0, 'l', 0, 7,   'a',
                                  0,    '|',  0,    '|',  0, '|', 0, '|', 0, '|', 0, 'b', 0}},
    };
    for (const Case& c : cases) {
        // Narrows each UTF-16 unit to a char for the trace label, which is enough for these ASCII
        // kinds.
        SCOPED_TRACE(std::string(c.kind, c.kind + std::char_traits<char16_t>::length(c.kind)));
        // Saving needs no skin: the icon is built from kind and parameter alone, and the page is
        // passed to save rather than stored in the icon.
        Icon icon(c.kind, c.parameter);
        MemoryWriter writer;
        EXPECT_TRUE(icon.save(writer, c.page));
        EXPECT_EQ(writer.bytes, c.bytes);
    }
}

// A writer that takes a fixed number of bytes and then no more.
class FullWriter : public ByteWriter {
public:
    explicit FullWriter(int room) : room_(room) {}
    // Returns how many bytes it took; once room_ reaches zero every later write returns 0, so the
    // field that crosses the limit comes back short.
    int write(const void*, int n) override {
        const int taken = std::min(n, room_);
        room_ -= taken;
        return taken;
    }
    bool is_open() const override { return true; }

private:
    int room_;
};

TEST_F(IconTest, SaveReportsAWriteThatFellShortInAnyField) {
    Icon icon(u"link", u"\\Windows\\calc.exe");
    MemoryWriter whole;
    // The whole record is measured first so that the last room value stops exactly one byte short
    // of it.
    ASSERT_TRUE(icon.save(whole, 1));
    // Short in the page, in the kind's length, in the kind, in the parameter.
    for (int room : {0, 3, 4, 6, static_cast<int>(whole.bytes.size()) - 1}) {
        SCOPED_TRACE(room);
        // A fresh writer for each case, since room_ only ever shrinks.
        FullWriter writer(room);
        EXPECT_FALSE(icon.save(writer, 1));
    }
}

// Only the main button takes the icon as its listener; the delete child is a Button with neither
// listener set.
TEST_F(IconTest, BindsTheCommonChildrenAndHidesDeleteBrokenPictureAndBadge) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    EXPECT_EQ(icon.button_->button_listener, &icon);
    auto* remove = dynamic_cast<Button*>(icon.delete_node_);
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->button_listener, nullptr);
    EXPECT_EQ(remove->listener, nullptr);
    EXPECT_FALSE(icon.delete_node_->visible);
    EXPECT_FALSE(icon.bad_image_->visible);
    EXPECT_FALSE(icon.indicator_->visible);
    EXPECT_TRUE(icon.find_child(u"image")->visible);
    EXPECT_TRUE(icon.find_child(u"bottom_node")->visible);
}

TEST_F(IconTest, AMissingChildOrSectionThrows) {
    // Every child load_icon requires; one section is built per name without it, and the thrown
    // NodeNotFound must name exactly that child.
    const std::u16string required[] = {u"btnIcon", u"text",      u"image",      u"bad_image",
                                       u"delete",  u"indicator", u"bottom_node"};
    for (const std::u16string& name : required) {
        add_icon_section(u"Without_" + name, {}, name);
    }
    load();
    for (const std::u16string& name : required) {
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        try {
            BareIcon icon(properties, u"Without_" + name, u"link");
            // Reaching this line means construction did not notice the missing child.
            ADD_FAILURE() << "no exception";
        } catch (const kelmon::NodeNotFound& error) {
            EXPECT_EQ(error.name, name);
        }
    }
    // A section the skin does not have at all throws the other exception type.
    EXPECT_THROW(BareIcon(properties, u"NoSuchIcon", u"link"), kelmon::NodeNotFoundInSkin);
}

// Delete shows only while edit mode is on and deletable is true; once deletable is cleared,
// turning edit mode on again keeps it hidden.
TEST_F(IconTest, EditModeShowsTheDeleteChildOnlyOnDeletableIcons) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    icon.set_edit_mode(true);
    EXPECT_TRUE(icon.delete_node_->visible);
    icon.set_edit_mode(false);
    EXPECT_FALSE(icon.delete_node_->visible);
    icon.deletable = false;
    icon.set_edit_mode(true);
    EXPECT_FALSE(icon.delete_node_->visible);
}

TEST_F(IconTest, HitDeleteNeedsTheDeleteChildShownAndHit) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    // The icon is given a 64 x 64 size so the delete child has a place; {56, 8} falls on it, while
    // {8, 8} and {56, 16} do not.
    icon.place(64, 64);
    const Point inside{56, 8};
    // Before edit mode the same point misses, because a hidden delete child does not count as hit.
    EXPECT_FALSE(icon.hit_delete(inside));
    icon.set_edit_mode(true);
    EXPECT_TRUE(icon.hit_delete(inside));
    EXPECT_FALSE(icon.hit_delete({8, 8}));
    EXPECT_FALSE(icon.hit_delete({56, 16}));
}

TEST_F(IconTest, BadgeShowsEveryCountButZero) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    struct Case {
        int count;
        bool shown;
        const char16_t* text;
    };
    // Zero is the only count that hides the badge, yet its text is still set to "0"; negative and
    // three-digit counts show as plain numbers.
    for (const Case& c : {Case{3, true, u"3"}, Case{0, false, u"0"}, Case{120, true, u"120"},
                          Case{-1, true, u"-1"}}) {
        SCOPED_TRACE(c.count);
        icon.show_count(c.count);
        EXPECT_EQ(icon.indicator_->visible, c.shown);
        EXPECT_EQ(icon.indicator_text_->text, c.text);
    }
}

TEST_F(IconTest, BottomChildFollowsTheContainer) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    icon.set_bottom_visible(false);
    EXPECT_FALSE(icon.find_child(u"bottom_node")->visible);
    icon.set_bottom_visible(true);
    EXPECT_TRUE(icon.find_child(u"bottom_node")->visible);
}

TEST_F(IconTest, CentreIsTheWholeGridPositionPlusHalfTheSize) {
    add_icon_section(u"TestIcon");
    load();
    BareIcon icon = make();
    // Worked example: grid (100.7, 40.2) keeps its whole part (100, 40) and adds half of 64 x 48,
    // giving (100 + 32, 40 + 24) = (132, 64); 100.7 gives 100, not 101.
    icon.place(64, 48);
    icon.grid_x = 100.7;
    icon.grid_y = 40.2;
    EXPECT_EQ(icon.centre(), (Point{132, 64}));
}

}  // namespace panemo
