/*
 * Tests that choosing a skin from an options menu closes the menu under a reload form, reloads the
 * screens from the new skin only on the next application tick, and stores the choice in the
 * registry. OptionsOwner fills the "Options" root itself with Help plus the language and skin rows
 * SkinChoiceMenu offers. It hands every other level name to SkinChoiceMenu and records each name
 * and the last result. The fixture writes skins that differ only in the caption's red channel, so
 * that colour shows which skin a menu was built from.
 */
#include <gtest/gtest.h>

#include <optional>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "tests/framework/skin/menus/MenuTestSupport.h"

namespace skin {

namespace {

const std::string kAppFolder = "Program Files/Ostrel/Panemo/";

// An options menu as the programs build it: its own rows, the skin and
// language rows when there is a choice, and their levels.
class OptionsOwner : public SoftkeyMenuListener {
public:
    explicit OptionsOwner(Properties& properties)
        : choice(properties, u"Panemo", u"MenuElementCancel") {}

    void fill_menu(void*, const WString& name, WString&, std::vector<MenuItem>& items) override {
        names.push_back(name);
        // Only the root is filled here; the Skin level and each skin choice under it go to the
        // choice menu below.
        if (name == u"Options") {
            items.emplace_back(u"Help", u"");
            SkinChoiceMenu::offer_language_row(items);
            SkinChoiceMenu::offer_skin_row(items);
            return;
        }
        // Keeps the outcome of the latest non-root call, so the test can see skin_loaded right
        // after a choice.
        last = choice.on_menu_command(name, items);
    }

    SkinChoiceMenu choice;
    std::vector<WString> names;
    SkinChoiceResult last{SkinChoiceResult::not_handled};
};

class MenuSkinChoiceTest : public menu_test::MenuSkinTest {
protected:
    MenuSkinChoiceTest() {
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        app().add_modal_form(&screen_, false, false);
    }

    // A skin with the menu's sections; the caption's colour tells the skins
    // apart.
    void add_skin(const std::string& title, uint8_t red) {
        // Cleared so each skin file holds only its own sections, not those of the skin added
        // before it.
        skin.sections.clear();
        SkinNode caption = node(u"text", u"caption");
        caption.colors.push_back({u"color", {red, 0, 0}});
        add_section(u"Menu",
                    node(u"", u"", {node(u"", u"panel", {caption}), node(u"vlist", u"vlist")}));
        for (const char16_t* row : {u"MenuElement", u"MenuElementCancel"}) {
            add_section(row, sized(node(u"", u"", {node(u"text", u"#text")}), 20));
        }
        // The file's title is the name the choice level shows and the registry later stores, e.g.
        // "blue" or "green".
        device_.write_file(kAppFolder + "skins/bin/" + title + ".skin", skin.build());
    }

    RecordingForm screen_;
};

}  // namespace

TEST_F(MenuSkinChoiceTest, ChoosingASkinReloadsEveryScreenOnTheNextFrame) {
    add_skin("blue", 10);
    add_skin("green", 20);
    device_.write_file(kAppFolder + "english.lng", "Help=Help\n");
    // Chosen before the menu is built, so blue is the skin in use and its row is ticked.
    ASSERT_TRUE(choose_skin(properties, u"Panemo", u"blue"));
    OptionsOwner owner(properties);
    SoftkeyMenu menu(nullptr, properties, &owner, u"Menu", u"MenuElement");

    menu.open(u"Options", u"", true);
    ASSERT_EQ(menu.items().size(), 2u) << "one language: no Language row";
    EXPECT_EQ(menu.items()[1].name, u"Skin");
    // Row 1 is the Skin row; choosing it opens its level: blue, green, then the cancel row.
    menu.on_select(menu.list(), 1);
    ASSERT_EQ(menu.items().size(), 3u);
    EXPECT_TRUE(menu.items()[0].checked) << "blue is in use";
    EXPECT_EQ(menu.items()[2].kind, u"MenuElementCancel");

    // The caption's red channel names the skin the menu was loaded from.
    const auto caption_red = [&menu] {
        const auto* caption = dynamic_cast<const Text*>(menu.panel()->find_child(u"caption"));
        return caption ? static_cast<int>(caption->color.r) : -1;
    };
    ASSERT_EQ(caption_red(), 10);
    menu.on_select(menu.list(), 1);  // "Skin#green"
    EXPECT_EQ(owner.last, SkinChoiceResult::skin_loaded);
    EXPECT_EQ(app().top_form(), &owner.choice.reload_form()) << "the menu closed under it";
    EXPECT_EQ(caption_red(), 10) << "nothing reloads inside the menu's code";

    // The reload waits for a tick: after it the caption reads 20, the reload form has left the
    // stack and the registry holds "green".
    app().tick(0.02);
    EXPECT_EQ(caption_red(), 20) << "the menu reloaded from the new skin";
    EXPECT_EQ(app().top_form(), &screen_);
    WString chosen;
    ASSERT_TRUE(
        registry_read_string(u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo", u"Skin", chosen));
    EXPECT_EQ(chosen, u"green");
}

}  // namespace skin
