// Magniva's built skins, loaded the way the program loads them, with its
// menu levels and its about screen drawn on the default 480 x 640 screen.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/menus/SoftkeyMenuListener.h"
#include "framework/skin/screens/AboutContainer.h"
#include "framework/skin/tree/Binding.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "keyboard_settings/app/MagnivaProgram.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/skin/menus/SkinMenuRows.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/ProgramTraits.h"

namespace magniva {

namespace fs = std::filesystem;

namespace {

// The default screen size; both screen_ and on_screen() use it.
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 640;

// name labels failures. skin is a file of skins\bin and language a file of the install folder, as
// load() joins them.
struct SkinCase {
    const char* name;
    const char16_t* skin;
    const char16_t* language;
};

constexpr SkinCase kSkins[] = {
    {"light skin in English", u"default.skin", u"English.lng"},
    {"dark skin in German", u"dark.skin", u"German.lng"},
};

// The second MenuItem argument stays empty. kind, when given, names the row's skin section, as
// MenuElementCancel does for the closing rows.
MenuItem row(const char16_t* name, const char16_t* kind = u"") {
    MenuItem item(name, u"");
    item.kind = kind;
    return item;
}

// These take and return by value, so they nest: disabled(checked(row(u"i_zoom"))) is a row that is
// both checked and not enabled.
MenuItem checked(MenuItem item) {
    item.checked = true;
    return item;
}

MenuItem disabled(MenuItem item) {
    item.enabled = false;
    return item;
}

MenuItem separated(MenuItem item) {
    item.separator = true;
    return item;
}

// Serves fixed levels: the program's root menu, and a level with a row of
// every state.
class LevelOwner : public SoftkeyMenuListener {
public:
    // MainMenu holds the program's full root, including the Language and Skin rows that the
    // program offers only when there is a choice. Zoom_Types covers each state: checked, checked
    // and disabled, separated, and a cancel row both enabled and disabled.
    LevelOwner() {
        levels[u"MainMenu"] = {row(u"Language"),
                               row(u"Layouts_List"),
                               checked(row(u"Smart_Zoom")),
                               row(u"default_keyboard"),
                               row(u"Zoom_Types"),
                               row(u"Skin"),
                               row(u"About"),
                               row(u"Close", u"MenuElementCancel")};
        levels[u"Zoom_Types"] = {row(u"flat_zoom"),
                                 checked(row(u"glass_zoom")),
                                 disabled(checked(row(u"i_zoom"))),
                                 separated(row(u"simple")),
                                 row(u"Cancel", u"MenuElementCancel"),
                                 disabled(row(u"Back", u"MenuElementCancel"))};
    }

    // An unknown name leaves items as they came, and the caption is never written.
    void fill_menu(void*, const WString& name, WString&, std::vector<MenuItem>& items) override {
        if (const auto level = levels.find(name); level != levels.end()) {
            items = level->second;
        }
    }

    std::map<WString, std::vector<MenuItem>> levels;
};

// Edges count: a node flush with the outer node's border is still inside.
bool inside(const Node& inner, const Node& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The same test against the 480 x 640 screen.
bool on_screen(const Node& node) {
    return node.x >= 0 && node.y >= 0 && node.x + node.width <= kScreenWidth &&
           node.y + node.height <= kScreenHeight;
}

// The text of a text node, whole on one line of its node.
void expect_text_fits(const Node& root, const WString& id, const WString& want,
                      const std::string& where) {
    // A failed ASSERT returns from this helper only; the caller goes on with its next check.
    const Text* text = nullptr;
    ASSERT_TRUE(find_child_as(text, root, id)) << where;
    EXPECT_EQ(text->text, want) << where;
    // The measured width of the whole text may equal the node's width but not pass it.
    EXPECT_LE(text->font.measure(text->text, -1, nullptr).width, text->width) << where;
}

class MagnivaSkinsTest : public AppTest {
protected:
    MagnivaSkinsTest() {
        // The program's screen mode: the whole screen, no bars.
        app().set_windowed(false);
        app().set_fullscreen(get_screen_info().orientation);
        const fs::path installed = device_.host("Program Files/Ostrel/Magniva");
        fs::create_directories(installed);
        // This overload of fs::copy throws on error, so a failed copy fails the fixture before the
        // test body runs.
        fs::copy(OSTREL_MAGNIVA_DIR, installed, fs::copy_options::recursive);
    }

    void load(Properties& properties, const SkinCase& skin) {
        const WString folder = u"\\Program Files\\Ostrel\\Magniva\\";
        ASSERT_TRUE(properties.load(folder + skin.language)) << skin.name;
        ASSERT_TRUE(properties.load_skin(folder + u"skins\\bin\\" + skin.skin, get_screen_info()))
            << skin.name;
        // translate hands back the key itself when the language has no text for it. A changed
        // Smart_Zoom therefore shows that a language file with its texts was read.
        ASSERT_NE(properties.translate(u"Smart_Zoom"), u"Smart_Zoom") << skin.name;
    }

    // A second of frames, so that the transitions have ended.
    void run_frames() {
        // 20 frames of 0.05 s make up the second; each frame is painted, so screen_ ends with the
        // final picture.
        for (int frame = 0; frame < 20; ++frame) {
            app().tick(0.05);
            app().paint(screen_);
        }
    }

    // Reads the 16-bit pixel straight from row y of the surface.
    uint16_t pixel(int x, int y) const { return screen_.surface()->row(y)[x]; }

    void check_level(SoftkeyMenu& menu, Properties& properties, const WString& name,
                     const std::string& where) {
        // The third argument is true only for the root level.
        menu.open(name, u"", name == u"MainMenu");
        ASSERT_NO_THROW(run_frames()) << where;
        VList* list = menu.list();
        Node* panel = menu.panel();
        EXPECT_TRUE(on_screen(*panel)) << where;
        EXPECT_TRUE(inside(*list, *panel)) << where;
        // Every row shows at once: no level of the program needs scrolling.
        EXPECT_EQ(list->rows().size(), menu.items().size()) << where;
        EXPECT_LE(list->materialised_height(), list->height) << where;
        expect_text_fits(menu, u"caption", properties.translate(name), where);
        for (const VList::Row& shown : list->rows()) {
            // shown.node->index is the row's position in menu.items(), which links a drawn row
            // back to its MenuItem.
            const MenuItem& item = menu.items()[shown.node->index];
            const std::string row_where = where + ", row " + std::to_string(shown.node->index);
            expect_text_fits(*shown.node, u"#text", properties.translate(item.name), row_where);
            // Every row carries both marks; their visibility, not their presence, follows the
            // item.
            const Node* check = shown.node->find_child(u"checked");
            ASSERT_NE(check, nullptr) << row_where;
            EXPECT_EQ(check->visible, item.checked) << row_where;
            const Node* line = shown.node->find_child(u"separator");
            ASSERT_NE(line, nullptr) << row_where;
            EXPECT_EQ(line->visible, item.separator) << row_where;
        }
        // The panel stands out from the darkened screen around it.
        EXPECT_NE(pixel(panel->x + panel->width / 2, panel->y + panel->height / 2), pixel(2, 2))
            << where;
    }

    void check_about(AboutContainer& about, Properties& properties, const std::string& where) {
        about.show_page(0, 0);
        ASSERT_NO_THROW(run_frames()) << where;
        VList* list = nullptr;
        Button* back = nullptr;
        ASSERT_TRUE(find_child_as(list, about, u"list")) << where;
        ASSERT_TRUE(find_child_as(back, about, u"back")) << where;
        EXPECT_TRUE(on_screen(*back)) << where;
        // The back button lies wholly below the list's bottom edge.
        EXPECT_GE(back->y, list->y + list->height) << where;
        expect_text_fits(*back, u"#text", properties.translate(u"Back"), where);
        ListItem* top = list->item_at(0);
        ASSERT_NE(top, nullptr) << where;
        // The top row must fit within the list's height.
        EXPECT_LE(top->height, list->height) << where;
        for (const auto& part : top->children) {
            EXPECT_TRUE(inside(*part, *top)) << where << ", " << narrow_from_wide(part->id);
        }
        expect_text_fits(*top, u"app", app().name(), where);
        // version shows the title the container was built with, here "Magniva v2.0.3".
        expect_text_fits(*top, u"version", about.title(), where);
        expect_text_fits(*top, u"maker", properties.translate(u"About_Maker"), where);
        // The row binds the link buttons, but the program serves no links:
        // they take no room and cannot be pressed.
        for (const char16_t* id : {u"btn_portal", u"ostrel"}) {
            const Button* found = nullptr;
            ASSERT_TRUE(find_child_as(found, *top, id)) << where;
            // A zero product means a width or a height of 0.
            EXPECT_EQ(found->width * found->height, 0) << where;
        }
    }

    BuiltinKinds kinds_;
    RenderSurface screen_{Size{kScreenWidth, kScreenHeight}};
};

TEST_F(MagnivaSkinsTest, MenusAndAboutScreenFitTheScreen) {
    // Each skin gets its own Properties, owner, menu and about screen, so nothing loaded for one
    // carries into the other.
    for (const SkinCase& skin : kSkins) {
        Properties properties;
        load(properties, skin);
        LevelOwner owner;
        // The menu is given its own address as the first argument; LevelOwner::fill_menu ignores
        // its pointer argument.
        SoftkeyMenu menu(&menu, properties, &owner, u"Menu", u"MenuElement");
        check_level(menu, properties, u"MainMenu", std::string(skin.name) + ", root");
        check_level(menu, properties, u"Zoom_Types", std::string(skin.name) + ", zoom level");
        AboutContainer about(properties, nullptr, u"Magniva v2.0.3");
        check_about(about, properties, std::string(skin.name) + ", about");
    }
}

TEST_F(MagnivaSkinsTest, TheProgramStartsWithMagnivasTraits) {
    // The traits magniva_profile() gives must be those of Program::magniva.
    expect_program_profile(magniva_profile(), Program::magniva);
}

// The skin level shows the language's text for each look's command (the
// command itself when the language has none) and offers no "today" look.
TEST_F(MagnivaSkinsTest, TheSkinLevelNamesTheLooksInEitherLanguage) {
    // Puts the test in Magniva's profile and install path before its skins are read.
    ProfileScope profile(magniva_profile());
    set_app_path(u"\\Program Files\\Ostrel\\Magniva\\Magniva.exe");
    const fs::path skins = device_.host("Program Files/Ostrel/Magniva/skins/bin");
    // Adds two looks: blue has no text in either language, and TodayGreen is a "today" look that
    // must not be offered.
    fs::copy_file(skins / "default.skin", skins / "blue.skin");
    fs::copy_file(skins / "default.skin", skins / "TodayGreen.skin");
    // In both cases default.skin is loaded, so the checked row is its look. blue shows its bare
    // command, Skin#blue, and Cancel closes the level.
    const struct {
        SkinCase skin;
        std::vector<ShownRow> rows;
    } cases[] = {
        {{"English", u"default.skin", u"English.lng"},
         {{u"Skin#blue"}, {u"Dark"}, {u"Light", true}, {u"Cancel"}}},
        {{"German", u"default.skin", u"German.lng"},
         {{u"Skin#blue"}, {u"Dunkel"}, {u"Hell", true}, {u"Abbrechen"}}},
    };
    for (const auto& c : cases) {
        Properties properties;
        load(properties, c.skin);
        EXPECT_EQ(shown_skin_rows(properties, u"Magniva"), c.rows) << c.skin.name;
    }
}

}  // namespace

}  // namespace magniva
