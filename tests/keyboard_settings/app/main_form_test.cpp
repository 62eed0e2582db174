/*
 * Tests MainForm, which fills the menu levels from the keyboard's files in the device and writes
 * the user's choices back. Each command goes through fill_menu as the menu calls it. Settings rows
 * rewrite settings.txt and layout rows rewrite layouts.ini. The start-up row decides whether
 * destroying the form copies or removes the start-up entry, and Close, cancel and leaving the
 * about screen post a quit message. The fixture builds a small skin of the sections the form loads
 * and creates the form lazily in form(), so a test can lay out its files first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "keyboard_settings/app/MagnivaProgram.h"
#include "keyboard_settings/app/MainForm.h"
#include "keyboard_settings/layouts/LayoutList.h"
#include "keyboard_settings/settings/KeyboardSettings.h"
#include "tests/framework/skin/menus/MenuTestSupport.h"
#include "tests/keyboard_settings/KeyboardFiles.h"
#include "tests/support/ProfileScope.h"

namespace magniva {

namespace {

// The start-up entry is a copy of kSelector: the tests compare its bytes with the "selector"
// written there.
const std::string kStartupEntry = "Windows/StartUp/kq_select.exe";
const std::string kSelector = kMagnivaFolder + "kq_select.exe";

// The program's controller over a small skin of the sections it loads, in
// a device with the keyboard's folder.
class MainFormTest : public menu_test::MenuSkinTest {
protected:
    MainFormTest() {
        set_app_path(u"\\Program Files\\Ostrel\\Magniva\\Magniva.exe");
        make_folder(device_, kLayoutsFolder);
        make_folder(device_, "Windows/StartUp");
        device_.write_file(kSelector, "selector");
        // Each row section holds the parts the menu looks up by id: #text, checked and separator.
        const std::vector<SkinNode> row_parts = {node(u"text", u"#text"), node(u"", u"checked"),
                                                 node(u"", u"separator")};
        add_section(u"Menu", node(u"", u"", {node(u"", u"panel"), node(u"vlist", u"vlist")}));
        for (const char16_t* row : {u"MenuElement", u"MenuElementDisabled", u"MenuElementCancel"}) {
            add_section(row, sized(node(u"", u"", row_parts), 20));
        }
        add_section(
            u"About",
            node(u"", u"",
                 {node(u"", u"about_panel", {node(u"vlist", u"list"), node(u"button", u"back")})}));
        add_section(
            u"AboutElementTop",
            sized(node(u"", u"",
                       {node(u"text", u"app"), node(u"text", u"version"), node(u"", u"portal"),
                        node(u"button", u"btn_portal"), node(u"button", u"ostrel")}),
                  40));
    }
    // The form is destroyed first because it holds references to the layout list and settings.
    // Destroying it writes or removes the start-up entry while the device is still there.
    ~MainFormTest() override {
        form_.reset();
        settings_.reset();
        layouts_.reset();
    }

    MainForm& form() {
        if (!form_) {
            // The skin, list and settings are made only here, so they read the files a test wrote
            // beforehand.
            load_skin();
            layouts_.emplace();
            settings_.emplace();
            form_.emplace(app(), properties, *layouts_, *settings_);
        }
        return *form_;
    }

    // What the menu gets for a name.
    std::vector<MenuItem> fill(const WString& name, WString* caption = nullptr) {
        WString shown;
        std::vector<MenuItem> items;
        // fill_menu always needs a caption to write into; shown takes it when the test does not
        // ask for it.
        form().fill_menu(&form().menu(), name, caption ? *caption : shown, items);
        return items;
    }
    static std::vector<WString> names(const std::vector<MenuItem>& items) {
        std::vector<WString> out;
        for (const MenuItem& item : items) {
            out.push_back(item.name);
        }
        return out;
    }
    static std::vector<WString> checked(const std::vector<MenuItem>& items) {
        std::vector<WString> out;
        for (const MenuItem& item : items) {
            if (item.checked) {
                out.push_back(item.name);
            }
        }
        return out;
    }

    // The text of a UTF-16LE keyboard file of ASCII lines.
    std::string ascii_file(const std::string& relative) const {
        const std::string bytes = device_.read_file(relative);
        std::string text;
        // Starts after the two-byte mark and keeps each low byte: "\xFF\xFEa\0b\0" gives "ab".
        for (size_t i = 2; i < bytes.size(); i += 2) {
            text += bytes[i];
        }
        return text;
    }

    // Takes every waiting message; whether the run loop was asked to end.
    bool quit_requested() {
        platform::Message message;
        bool quit = false;
        // Drains the whole queue, so the next call sees only messages posted after this one.
        while (queue().peek(message, platform::PeekMode::remove)) {
            quit = quit || message.message == platform::WM_QUIT;
        }
        return quit;
    }

    ProfileScope profile_{magniva_profile()};
    std::optional<LayoutList> layouts_;
    std::optional<KeyboardSettings> settings_;
    std::optional<MainForm> form_;
};

const std::vector<WString> kRoot = {u"Layouts_List", u"Zoom_Types", u"About", u"Close"};

TEST_F(MainFormTest, RootLevelShowsTheSettingsAndTheStartUpEntry) {
    device_.write_file(kStartupEntry, "selector");
    // There is no settings file and only one language and skin. Smart_Zoom is therefore checked,
    // default_keyboard is checked because the entry exists, and Language and Skin are left out.
    const std::vector<MenuItem> items = fill(u"MainMenu");
    EXPECT_EQ(names(items),
              (std::vector<WString>{u"Layouts_List", u"Smart_Zoom", u"default_keyboard",
                                    u"Zoom_Types", u"About", u"Close"}));
    EXPECT_EQ(checked(items), (std::vector<WString>{u"Smart_Zoom", u"default_keyboard"}));
    EXPECT_EQ(items.back().kind, u"MenuElementCancel");
    EXPECT_EQ(items.front().kind, u"");
}

TEST_F(MainFormTest, LanguageAndSkinRowsNeedAChoice) {
    const std::string skins = kMagnivaFolder + "skins/bin/";
    device_.write_file(kMagnivaFolder + "english.lng", "x");
    device_.write_file(skins + "default.skin", "x");
    // One language and one skin give no choice, so six rows show. A second of each adds Language
    // first and Skin at index 5.
    EXPECT_EQ(names(fill(u"MainMenu")).size(), 6u);
    device_.write_file(kMagnivaFolder + "german.lng", "x");
    device_.write_file(skins + "dark.skin", "x");
    const std::vector<WString> shown = names(fill(u"MainMenu"));
    EXPECT_EQ(shown.front(), u"Language");
    EXPECT_EQ(shown[5], u"Skin");
}

TEST_F(MainFormTest, ChoosingAZoomStyleWritesItAndShowsTheRootAgain) {
    const std::vector<MenuItem> level = fill(u"Zoom_Types");
    EXPECT_EQ(names(level),
              (std::vector<WString>{u"flat_zoom", u"glass_zoom", u"i_zoom", u"simple", u"Cancel"}));
    // With no settings file, simple is the checked style.
    EXPECT_EQ(checked(level), std::vector<WString>{u"simple"});
    EXPECT_EQ(level.back().kind, u"MenuElementCancel");

    WString caption;
    // Choosing a style returns the root level with the root caption.
    EXPECT_EQ(names(fill(u"glass_zoom", &caption)).front(), u"Layouts_List");
    EXPECT_EQ(caption, properties.translate(u"MainMenu"));
    EXPECT_NE(ascii_file(kSettingsFile).find("board_style glass_zoom\n"), std::string::npos);
    EXPECT_EQ(checked(fill(u"Zoom_Types")), std::vector<WString>{u"glass_zoom"});
}

TEST_F(MainFormTest, SmartZoomToggleRewritesTheFileAndShowsOtherProgramsEdits) {
    // The toggle writes the file at once. The next command reads the file again, so the change
    // another KeyboardSettings wrote shows up.
    EXPECT_EQ(checked(fill(u"Smart_Zoom")), std::vector<WString>{});
    EXPECT_NE(ascii_file(kSettingsFile).find("smart_zoom false"), std::string::npos);
    // Another program turns it back on: the next command shows that.
    KeyboardSettings edited;
    edited.smart_zoom = true;
    ASSERT_TRUE(edited.write());
    EXPECT_EQ(checked(fill(u"Cancel")), std::vector<WString>{u"Smart_Zoom"});
}

TEST_F(MainFormTest, StartUpEntryFollowsTheCheckAtExit) {
    struct Case {
        const char* name;
        bool entry_before;
        int toggles;
        const char* entry_after;  // null: no entry
    };
    const Case cases[] = {
        {"untouched without toggles", true, 0, "old"},
        {"created when checked", false, 1, "selector"},
        {"removed when unchecked", true, 1, nullptr},
        {"copied again after two toggles", true, 2, "selector"},
        {"none after two toggles from none", false, 2, nullptr},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(device_.host(kStartupEntry));
        if (c.entry_before) {
            device_.write_file(kStartupEntry, "old");
        }
        // A fresh form reads the entry as it stands now; the entry itself changes only when the
        // form is destroyed below.
        form_.reset();
        for (int i = 0; i < c.toggles; ++i) {
            fill(u"default_keyboard");
        }
        // Each odd number of toggles flips the wish: an entry before and two toggles gives true !=
        // false, which is true.
        EXPECT_EQ(form().startup_wanted(), c.entry_before != (c.toggles % 2 == 1)) << c.name;
        // Destroying the form applies the check. An untouched form keeps the old bytes; after
        // toggles the entry is copied again from kSelector when wanted and removed otherwise.
        form_.reset();
        const bool exists = std::filesystem::exists(device_.host(kStartupEntry));
        EXPECT_EQ(exists, c.entry_after != nullptr) << c.name;
        if (exists && c.entry_after) {
            EXPECT_EQ(device_.read_file(kStartupEntry), c.entry_after) << c.name;
        }
    }
}

TEST_F(MainFormTest, ChoosingALayoutAddsOrRemovesItAndKeepsTheLevel) {
    device_.write_file(kLayoutsFolder + "german.txt", utf16_file("Name=German\r\n"));
    WString caption;
    // English is listed and checked although only german.txt was written. German takes its row
    // text from the file's Name= line.
    std::vector<MenuItem> level = fill(u"Layouts_List", &caption);
    EXPECT_EQ(names(level), (std::vector<WString>{u"English", u"German", u"Back"}));
    EXPECT_EQ(checked(level), std::vector<WString>{u"English"});
    EXPECT_EQ(level.back().kind, u"MenuElementCancel");

    level = fill(u"German", &caption);
    EXPECT_EQ(checked(level), (std::vector<WString>{u"English", u"German"}));
    EXPECT_EQ(caption, properties.translate(u"Layouts_List"));
    // The existing entry stays english, and the new one is stored as German, the name shown in its
    // row.
    EXPECT_EQ(ascii_file(kLayoutList), "layout_0=english\nlayout_1=German\n");

    // Choosing a checked layout removes it, and the rest are numbered again from layout_0.
    level = fill(u"English");
    EXPECT_EQ(checked(level), std::vector<WString>{u"German"});
    EXPECT_EQ(ascii_file(kLayoutList), "layout_0=German\n");
    EXPECT_EQ(names(fill(u"Back")).front(), u"Layouts_List");
}

TEST_F(MainFormTest, CloseCancelAndLeavingTheAboutScreenEndTheProgram) {
    // The empty name stands for cancel.
    for (const WString name : {u"Close", u""}) {
        // Clears whatever was waiting before each command.
        quit_requested();
        EXPECT_TRUE(fill(name).empty());
        EXPECT_TRUE(quit_requested()) << (name.empty() ? "cancel" : "Close");
    }
    EXPECT_TRUE(fill(u"About").empty());
    // About pushes the about screen without quitting. Only closing it, with the form as listener,
    // posts the quit.
    EXPECT_EQ(app().top_form(), &form().about());
    EXPECT_FALSE(quit_requested());
    app().listener = &form();
    form().about().close();
    EXPECT_TRUE(quit_requested());
}

TEST_F(MainFormTest, OtherMenusAreNotServed) {
    WString caption;
    std::vector<MenuItem> items;
    // Passing the about screen's menu instead of the form's own gives nothing, even for MainMenu.
    form().fill_menu(&form().about().menu(), u"MainMenu", caption, items);
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(quit_requested());
}

}  // namespace

}  // namespace magniva
