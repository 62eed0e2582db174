/*
 * Tests AboutContainer, the about screen. build_skin puts About, AboutElementTop, Menu and
 * MenuElement sections into an in-memory skin, then loads it. To test missing parts, it renames a
 * named part's id or leaves out a whole section. The tests check that the screen shows as a
 * full-screen form and that back pops it. They check that the single list row, built through
 * create_item and bind, shows the app name and the version string. They check that the row's
 * buttons open the owner's menu, and that each missing part throws an exception naming it. That
 * exception comes either while the container is built or when its row binds.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/screens/AboutElementTop.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/KelmonExceptions.h"
#include "tests/framework/skin/menus/MenuTestSupport.h"

namespace skin {

using menu_test::item;
using menu_test::RecordingOwner;

namespace {

class AboutTest : public menu_test::MenuSkinTest {
protected:
    AboutTest() { app().add_modal_form(&screen_, false, false); }

    // The about screen's skin without the parts named in omit.
    void build_skin(const std::set<std::u16string>& omit = {}) {
        skin.sections.clear();
        // An omitted part keeps its node and only gets the id "other", so a lookup by the original
        // id fails while the tree shape stays the same.
        auto part = [&](const char16_t* type, const char16_t* id) {
            return node(type, omit.count(id) ? u"other" : id);
        };
        add_section(
            u"About",
            node(u"", u"",
                 {node(u"", u"about_panel", {part(u"vlist", u"list"), part(u"button", u"back")})}));
        if (!omit.count(u"AboutElementTop")) {
            add_section(
                u"AboutElementTop",
                sized(node(u"", u"top",
                           {node(u"text", u"app"), node(u"text", u"version"), part(u"", u"portal"),
                            part(u"button", u"btn_portal"), part(u"button", u"ostrel")}),
                      40));
        }
        add_section(u"Menu", node(u"", u"", {node(u"", u"panel"), node(u"vlist", u"vlist")}));
        add_section(u"MenuElement", node(u"", u"", {node(u"text", u"#text")}));
        // About is the first section added after the clear, so erasing the first entry drops it.
        if (omit.count(u"About")) {
            skin.sections.erase(skin.sections.begin());
        }
        load_skin();
    }

    // Does what the list does for its first row; the row looks up its children when it binds, so
    // parts inside the row throw from here.
    std::unique_ptr<ListItem> top_row(AboutContainer& about) {
        std::unique_ptr<ListItem> row;
        VList* list = nullptr;
        EXPECT_TRUE(find_child_as(list, about, u"list"));
        about.create_item(row, list, 0);
        EXPECT_TRUE(row);
        row->index = 0;
        row->bind(list, 0, true);
        return row;
    }

    RecordingOwner owner_;
    RecordingForm screen_;
};

WString text_of(const Node& root, const WString& id) {
    const Text* text = nullptr;
    return find_child_as(text, root, id) ? text->text : u"<none>";
}

}  // namespace

TEST_F(AboutTest, ShowsAsFullScreenFormAndBackCloses) {
    build_skin();
    AboutContainer about(properties, &owner_, u"Magniva v2.0.3");
    about.show_page(2, 5);
    EXPECT_EQ(about.page(), 2);
    EXPECT_EQ(about.argument(), 5);
    EXPECT_EQ(app().top_form(), &about);
    EXPECT_FALSE(screen_.visible);
    EXPECT_EQ(app().dim_level(), 256) << "not a popup";
    // Showing again while already on top pushes nothing, so the stack still holds just screen_ and
    // the about form.
    about.show_page(2, 5);
    EXPECT_EQ(app().form_count(), 2u);

    Button* back = nullptr;
    ASSERT_TRUE(find_child_as(back, about, u"back"));
    back->button_listener->on_click(back, ClickEvent{});
    EXPECT_EQ(app().top_form(), &screen_);
}

TEST_F(AboutTest, TopRowShowsTheTitleAndItsButtonsOpenTheMenu) {
    build_skin();
    AboutContainer about(properties, &owner_, u"1.3.1");
    VList* list = nullptr;
    ASSERT_TRUE(find_child_as(list, about, u"list"));
    EXPECT_EQ(list->count(), 1);
    const std::unique_ptr<ListItem> row = top_row(about);
    EXPECT_NE(dynamic_cast<AboutElementTop*>(row.get()), nullptr);
    // The app text reads "Test", while the version text is the string passed to the constructor.
    EXPECT_EQ(text_of(*row, u"app"), u"Test");
    EXPECT_EQ(text_of(*row, u"version"), u"1.3.1");
    std::unique_ptr<ListItem> none;
    // The list has one row, so asking for index 1 creates nothing.
    about.create_item(none, list, 1);
    EXPECT_FALSE(none);

    // The owner answers the menu name of the clicked button's id with one item, so the menu has a
    // level to show.
    owner_.levels[u"ostrel"] = {item(u"Visit")};
    Button* maker = nullptr;
    ASSERT_TRUE(find_child_as(maker, *row, u"ostrel"));
    maker->button_listener->on_click(maker, ClickEvent{});
    ASSERT_EQ(owner_.calls.size(), 1u);
    EXPECT_EQ(owner_.calls[0].context, &about.menu()) << "the menu is its own context";
    EXPECT_EQ(owner_.calls[0].name, u"ostrel");
    EXPECT_EQ(app().top_form(), &about.menu());
}

TEST_F(AboutTest, MissingPartsThrowWhileLoading) {
    struct Case {
        const char16_t* omit;
        bool section;  // kelmon::NodeNotFoundInSkin rather than kelmon::NodeNotFound
        bool in_row;   // thrown when the row binds
    };
    const Case cases[] = {
        {u"About", true, false},          {u"list", false, false},  {u"back", false, false},
        {u"AboutElementTop", true, true}, {u"portal", false, true}, {u"btn_portal", false, true},
        {u"ostrel", false, true},
    };
    for (const Case& c : cases) {
        const std::string name(c.omit, c.omit + std::char_traits<char16_t>::length(c.omit));
        build_skin({c.omit});
        try {
            AboutContainer about(properties, &owner_, u"1.0");
            // Getting here means the container built; only parts bound inside the row may be
            // missing at this point, otherwise the assertion ends the test.
            ASSERT_TRUE(c.in_row) << name;
            top_row(about);
            ADD_FAILURE() << "no exception without " << name;
        } catch (const kelmon::NodeNotFoundInSkin& missing) {
            EXPECT_TRUE(c.section) << name;
            EXPECT_EQ(missing.name, c.omit) << name;
        } catch (const kelmon::NodeNotFound& missing) {
            EXPECT_FALSE(c.section) << name;
            EXPECT_EQ(missing.name, c.omit) << name;
        }
    }
}

}  // namespace skin
