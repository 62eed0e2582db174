/*
 * Tests the menu that switches the app's skin and language. The fixture writes skin and language
 * files into a test device, then drives SkinChoiceMenu through its static row offers and its
 * on_menu_command. Each check covers the rows returned, the "Skin" registry value, and whether the
 * reload form went on top. names() flattens rows into strings such as "Skin#green*", so each case
 * compares one vector. After every command an app tick lets any pushed reload form run and leave.
 * The cases in LevelsAndChoices share state and run in order, so a skin chosen in one case is
 * still in use in the next.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/skin/SkinBuilder.h"

namespace skin {

namespace {

// Key the test reads the menu's stored "Skin" and "Language" choices from.
const WString kKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
// Folder of the app path set in the constructor, with forward slashes; files written here are the
// ones the test's %app_path% paths name.
const std::string kMenuAppFolder = "Program Files/Ostrel/Panemo/";

// Gives nullopt when the value can't be read, so a missing entry fails the comparison with an
// expected string instead of matching an empty one.
std::optional<WString> registry(const char16_t* name) {
    WString value;
    if (!registry_read_string(kKey, name, value)) {
        return std::nullopt;
    }
    return value;
}

class SkinChoiceMenuTest : public AppTest {
protected:
    // screen_ goes on the stack first, so each case can check that the stack is back to it after a
    // reload.
    SkinChoiceMenuTest() {
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        app().add_modal_form(&screen_, false, false);
    }

    // With good false the file holds bytes that are not a skin, which gives the "broken" entry
    // that must not replace the skin in use.
    void add_skin(const std::string& title, bool good) const {
        device_.write_file(kMenuAppFolder + "skins/bin/" + title + ".skin",
                           good ? SkinBuilder().build() : std::string("not a skin"));
    }
    void add_language(const std::string& title) const {
        device_.write_file(kMenuAppFolder + title + ".lng", "Title=" + title + "\n");
    }
    // Each row becomes its name, then "*" if checked, then "/kind" if a kind is set; for example a
    // checked "Skin#green" row gives "Skin#green*" and the cancel row gives
    // "Cancel/MenuElementCancel".
    static std::vector<std::string> names(const std::vector<MenuItem>& items) {
        std::vector<std::string> out;
        for (const MenuItem& item : items) {
            std::string name(item.name.begin(), item.name.end());
            out.push_back(
                name + (item.checked ? "*" : "") +
                (item.kind.empty() ? "" : "/" + std::string(item.kind.begin(), item.kind.end())));
        }
        return out;
    }

    Properties properties_;
    // Declared after properties_, because members are built in declaration order and the menu
    // takes properties_ by reference.
    SkinChoiceMenu choice_{properties_, u"Panemo", u"MenuElementCancel"};
    RecordingForm screen_;
};

}  // namespace

// The first set of files offers no choice, so neither row is added; one more skin and one more
// language make both rows appear, language first.
TEST_F(SkinChoiceMenuTest, RowsAreOfferedOnlyWithAChoice) {
    std::vector<MenuItem> items;
    add_skin("splash", true);
    add_skin("blue", true);
    add_language("english");
    EXPECT_FALSE(SkinChoiceMenu::offer_language_row(items));
    EXPECT_FALSE(SkinChoiceMenu::offer_skin_row(items));
    EXPECT_TRUE(items.empty());

    add_skin("green", true);
    add_language("german");
    EXPECT_TRUE(SkinChoiceMenu::offer_language_row(items));
    EXPECT_TRUE(SkinChoiceMenu::offer_skin_row(items));
    EXPECT_EQ(names(items), (std::vector<std::string>{"Language", "Skin"}));
}

TEST_F(SkinChoiceMenuTest, LevelsAndChoices) {
    add_skin("blue", true);
    add_skin("green", true);
    add_skin("broken", false);
    add_language("english");
    add_language("german");
    // Green and English are made current so their rows come back checked, and "old" in the
    // registry shows whether a command wrote a new value.
    ASSERT_TRUE(choose_skin(properties_, u"Panemo", u"green"));
    ASSERT_TRUE(properties_.load(u"%app_path%/english.lng"));
    ASSERT_TRUE(registry_write_string(kKey, u"Skin", u"old"));

    struct Case {
        const char* name;
        const char16_t* command;
        SkinChoiceResult want;
        std::vector<std::string> rows;
        const char16_t* skin_registry;  // after the command
        bool reload_pushed;
    };
    // Order matters: "another skin" switches to blue, so every later case expects "blue" in the
    // registry.
    const Case cases[] = {
        {"the skin level",
         u"Skin",
         SkinChoiceResult::level_filled,
         {"Skin#blue", "Skin#broken", "Skin#green*", "Cancel/MenuElementCancel"},
         u"old",
         false},
        {"the language level",
         u"Language",
         SkinChoiceResult::level_filled,
         {"Language#english*", "Language#german", "Cancel/MenuElementCancel"},
         u"old",
         false},
        {"the skin in use", u"Skin#green", SkinChoiceResult::unchanged, {}, u"old", false},
        {"a skin that does not load",
         u"Skin#broken",
         SkinChoiceResult::unchanged,
         {},
         u"old",
         false},
        {"another skin", u"Skin#blue", SkinChoiceResult::skin_loaded, {}, u"blue", true},
        {"another language",
         u"Language#german",
         SkinChoiceResult::language_loaded,
         {},
         u"blue",
         true},
        {"another owner's command", u"About", SkinChoiceResult::not_handled, {}, u"blue", false},
    };
    for (const Case& c : cases) {
        std::vector<MenuItem> items;
        EXPECT_EQ(choice_.on_menu_command(c.command, items), c.want) << c.name;
        EXPECT_EQ(names(items), c.rows) << c.name;
        EXPECT_EQ(registry(u"Skin"), WString(c.skin_registry)) << c.name;
        // Only a command that loaded something pushes the reload form; the tick runs it and pops
        // it, so screen_ is on top again before the next case.
        EXPECT_EQ(app().top_form() == &choice_.reload_form(), c.reload_pushed) << c.name;
        app().tick(0.02);
        EXPECT_EQ(app().top_form(), &screen_) << c.name;
    }
    // The final state left behind by the whole sequence.
    EXPECT_EQ(registry(u"Language"), WString(u"german"));
    EXPECT_EQ(properties_.skin_path(), u"%app_path%/skins/bin/blue.skin");
}

}  // namespace skin
