// Every program's menu, loaded from the program's own compiled skins, on the
// upright and on the turned screen: the popup lies on the screen, its list
// inside its panel, and the finger reaches every row. Flung to its end, the
// level's last row (its Cancel, Close or Back) lies wholly inside the list's
// own box, and a tap there chooses it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/MenuRow.h"
#include "framework/skin/menus/SoftkeyMenu.h"
#include "framework/skin/tree/BuiltinKinds.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/framework/foundation/app/RecordingForm.h"
#include "tests/framework/skin/menus/MenuTestSupport.h"
#include "tests/support/ListStrokes.h"

namespace skin {

namespace {

struct ProgramContent {
    const char* name;
    const char* built;  // the program's built content folder
    const char16_t* skins[2];
};

const ProgramContent kContent[] = {
    {"Pellow", OSTREL_PELLOW_DIR, {u"default.skin", u"dark.skin"}},
    {"Magniva", OSTREL_MAGNIVA_DIR, {u"default.skin", u"dark.skin"}},
    {"Panemo", OSTREL_PANEMO_DIR, {u"default.skin", u"light.skin"}},
};

MenuItem menu_row(WStringView name, WStringView kind = {}) {
    MenuItem row{WString(name), WString()};
    row.kind = WString(kind);
    return row;
}

// A level as a program fills it: its rows' names and kinds.
struct Level {
    const char* program;
    const char* name;
    std::vector<MenuItem> rows;
};

std::vector<Level> program_levels() {
    const char16_t* cancel = u"MenuElementCancel";
    const MenuItem bar = menu_row(MenuRow::kButtonBarName, u"MenuElement4Buttons");
    std::vector<MenuItem> long_level;
    for (int i = 0; i < 14; ++i) {
        long_level.push_back(MenuItem(u"Row" + platform::utf8_to_utf16(std::to_string(i)), u""));
    }
    std::vector<Level> levels = {
        {"Pellow",
         "main menu",
         {bar, menu_row(u"Alerts"), menu_row(u"Templates"), menu_row(u"Export"),
          menu_row(u"Language"), menu_row(u"Skin"), menu_row(u"Cancel", cancel)}},
        {"Pellow",
         "conversation menu",
         {menu_row(u"Recipients"), menu_row(u"CallBack"), menu_row(u"ShowContact"),
          menu_row(u"InsertContact"), menu_row(u"Templates"), menu_row(u"DeleteChat"),
          menu_row(u"Cancel", cancel)}},
        {"Pellow",
         "deleting a conversation",
         {menu_row(u"ReallyDeleteChat", u"MenuElementRed"), menu_row(u"Cancel", cancel)}},
        {"Magniva",
         "root menu",
         {menu_row(u"Language"), menu_row(u"Layouts_List"), menu_row(u"Smart_Zoom"),
          menu_row(u"default_keyboard"), menu_row(u"Zoom_Types"), menu_row(u"Skin"),
          menu_row(u"About"), menu_row(u"Close", cancel)}},
        {"Magniva",
         "zoom styles",
         {menu_row(u"flat_zoom"), menu_row(u"glass_zoom"), menu_row(u"i_zoom"), menu_row(u"simple"),
          menu_row(u"Cancel", cancel)}},
        {"Panemo", "plus menu", {bar, menu_row(u"Add"), menu_row(u"Options"), menu_row(u"Cancel")}},
        {"Panemo",
         "add level",
         {menu_row(u"Applications"), menu_row(u"Settings"), menu_row(u"Contacts"),
          menu_row(u"Finder"), menu_row(u"Favorites"), menu_row(u"Cancel")}},
        {"Panemo",
         "options",
         {menu_row(u"LockScreen"), menu_row(u"WindowedMode"), menu_row(u"Language"),
          menu_row(u"Skin"), menu_row(u"Cancel")}},
        {"Panemo",
         "ring profiles",
         {menu_row(u"ProfileRing", u"MenuElementRing"),
          menu_row(u"ProfileVibrate", u"MenuElementVibrate"),
          menu_row(u"ProfileSilent", u"MenuElementSilent"), menu_row(u"Cancel")}},
    };
    // A long level (many layouts, languages or skins) in every program.
    for (const ProgramContent& content : kContent) {
        std::vector<MenuItem> rows = long_level;
        rows.push_back(menu_row(u"Back", cancel));
        levels.push_back({content.name, "a long level", rows});
    }
    return levels;
}

class MenuReachTest : public AppTest {
protected:
    MenuReachTest() { app().add_modal_form(&screen_, false, false); }

    // The program's built content in the device, as it is installed.
    static std::u16string install(const ProgramContent& content) {
        const std::string folder = std::string("Program Files/Ostrel/") + content.name;
        const auto host = platform::Device::current().host_path(platform::utf8_to_utf16(folder));
        std::error_code error;
        std::filesystem::create_directories(*host, error);
        std::filesystem::copy(content.built, *host,
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing,
                              error);
        EXPECT_FALSE(error) << error.message();
        return u"\\Program Files\\Ostrel\\" + platform::utf8_to_utf16(content.name) +
               u"\\skins\\bin\\";
    }

    // The device turned a quarter (or back), the program full screen on it.
    void turn(int quarter) {
        device_.write_file("../device.conf", "orientation = " + std::to_string(quarter) + "\n");
        post(platform::WM_SETTINGCHANGE, platform::SETTINGCHANGE_RESET);
        app().set_windowed(false);
        app().set_fullscreen(get_screen_info().orientation);
        const ScreenInfo info = get_screen_info();
        frame_.recreate(Size{info.width, info.height});
    }

    // Time passes in frames of 0.2 s, each drawn.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            app().tick(0.2);
            app().paint(frame_);
            time_ms_ += 200;
        }
    }

    // Time passes for the list's strokes; only the longer waits are drawn.
    void pass(int ms) {
        app().tick(ms / 1000.0);
        if (ms >= 200) {
            app().paint(frame_);
        }
    }

    void tap(int x, int y) {
        app().on_pointer_button(PointerEvent{x, y, time_ms_, 0, true, false});
        app().on_pointer_button(PointerEvent{x, y, time_ms_ + 20, 0, false, false});
        frames(2);
    }

    void check_program(const ProgramContent& content);
    void check_level(Properties& properties, const ScreenInfo& screen, const Level& level);

    BuiltinKinds kinds_;
    RecordingForm screen_;
    RenderSurface frame_;
    int time_ms_{0};
};

// A name a tap chose: the owner was asked for it.
bool asked_for(const menu_test::RecordingOwner& owner, const WString& name) {
    for (const auto& call : owner.calls) {
        if (call.name == name) {
            return true;
        }
    }
    return false;
}

// Every level of the program's menus, in each of its skins, upright and
// turned.
void MenuReachTest::check_program(const ProgramContent& content) {
    const std::vector<Level> levels = program_levels();
    const std::u16string skins = install(content);
    for (const int quarter : {0, 1}) {
        turn(quarter);
        const ScreenInfo screen = get_screen_info();
        for (const char16_t* skin_file : content.skins) {
            Properties properties;
            ASSERT_TRUE(properties.load_skin(skins + skin_file, screen));
            for (const Level& level : levels) {
                if (std::string(level.program) == content.name) {
                    SCOPED_TRACE(std::string(content.name) + ", " +
                                 platform::utf16_to_utf8(skin_file) + ", " +
                                 (quarter ? "turned, " : "upright, ") + level.name);
                    check_level(properties, screen, level);
                }
            }
        }
    }
}

// The popup lies on the screen and its list in its panel; dragged to its
// end, the level's last row lies wholly in the list's box, and a tap on it
// chooses it.
void MenuReachTest::check_level(Properties& properties, const ScreenInfo& screen,
                                const Level& level) {
    menu_test::RecordingOwner owner;
    owner.levels[u"Level"] = level.rows;
    SoftkeyMenu menu(nullptr, properties, &owner, u"Menu", u"MenuElement");
    menu.open(u"Level", u"", true);
    frames(5);
    const Node& panel = *menu.panel();
    const VList& list = *menu.list();
    EXPECT_GE(panel.y, 0);
    EXPECT_LE(panel.y + panel.height, screen.height) << "the panel fits the screen";
    EXPECT_GE(list.y, panel.y);
    EXPECT_LE(list.y + list.height, panel.y + panel.height) << "the list lies in its panel";
    list_strokes::drag_to_end(app(), list, time_ms_, [this](int ms) { pass(ms); });
    const int last = static_cast<int>(level.rows.size()) - 1;
    const auto [top, bottom] = list_strokes::row_band(list, last);
    ASSERT_LT(top, bottom) << "the last row is made";
    EXPECT_GE(top, list.y) << "the last row lies inside the list's box";
    EXPECT_LE(bottom, list.y + list.height) << "the last row lies inside the list's box";
    tap(list.x + list.width / 2, (top + bottom) / 2);
    EXPECT_TRUE(asked_for(owner, level.rows.back().name)) << "a tap chose it";
    EXPECT_EQ(app().top_form(), &screen_) << "and the menu closed";
}

TEST_F(MenuReachTest, PellowsLevelsEndInsideTheirListInBothOrientations) {
    check_program(kContent[0]);
}

TEST_F(MenuReachTest, MagnivasLevelsEndInsideTheirListInBothOrientations) {
    check_program(kContent[1]);
}

TEST_F(MenuReachTest, PanemosLevelsEndInsideTheirListInBothOrientations) {
    check_program(kContent[2]);
}

}  // namespace

}  // namespace skin
