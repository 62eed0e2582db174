/*
 * Tests how the program picks its start-up skin and language, decides whether to offer a choice,
 * records a new choice in the registry, and builds and answers the skin and language menus. Each
 * case runs on a fresh TempDevice, where add_skins and add_languages write good or bad files into
 * the program's folder. The registry is read back under kKey. The cases rely on a fresh device
 * also starting with an empty registry: a case with no choice expects no "Skin" value even after
 * an earlier case wrote one. Profiles are set per case through ProfileScope, except in the menu
 * test, which passes them directly.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"
#include "framework/skin/choice/SkinChoice.h"
#include "framework/skin/choice/SkinFileCollector.h"
#include "framework/skin/file/Properties.h"
#include "framework/skin/menus/SkinChoiceMenu.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDevice.h"

namespace skin {

namespace {

// The key that the choice functions read and write, given "Panemo" as the program name; registry()
// reads its values back.
const WString kKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Panemo";
// The device-relative form of the folder that SetUp's app path names, so "%app_path%" in the
// expected paths refers to this folder.
const std::string kAppFolder = "Program Files/Ostrel/Panemo/";

// A file to put in the program's folder: good ones load, bad ones do not.
struct Fixture {
    const char* title;
    // What "bad" means depends on the helper: a skin file with unparseable content, or a language
    // path that cannot be opened.
    bool good;
};

// Turns the narrow literals of a case table into the WString that the collector takes.
WString wide(const char* text) {
    return wide_from_cstring(text);
}

// Builds a profile with both flags set; the other fields keep their defaults.
ProgramProfile profile_with(bool lists_today_skins, bool translates_skin_names = false) {
    ProgramProfile profile;
    profile.lists_today_skins = lists_today_skins;
    profile.translates_skin_names = translates_skin_names;
    return profile;
}

class SkinChoiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Sets the exe path first, so "%app_path%" resolves to kAppFolder on every device made
        // afterwards.
        set_app_path(u"\\Program Files\\Ostrel\\Panemo\\Panemo.exe");
        fresh_device();
    }

    // A new empty device, made current, for each case of a table.
    void fresh_device() {
        // Resetting before emplacing destroys the old device before the new one is made current,
        // so two never exist at once.
        device_.reset();
        device_.emplace();
    }

    // A bad skin is too short to be one.
    void add_skins(const std::vector<Fixture>& skins) const {
        for (const Fixture& skin : skins) {
            // Skins go under "skins/bin/" in the program's folder. A good one is the builder's
            // default skin, and a bad one is text that is not a skin.
            device_->write_file(kAppFolder + "skins/bin/" + skin.title + ".skin",
                                skin.good ? SkinBuilder().build() : std::string("not a skin"));
        }
    }
    // Any content is a language; only a file that does not open is bad, so
    // a bad one is a pipe, which the search lists but a file open refuses.
    void add_languages(const std::vector<Fixture>& languages) const {
        for (const Fixture& language : languages) {
            const std::string relative = kAppFolder + language.title + ".lng";
            if (language.good) {
                // The Title entry equals the file's title, so translate(u"Title") shows which file
                // a table holds.
                device_->write_file(relative, std::string("Title=") + language.title + "\n");
            } else {
                // mkfifo does not create parent folders, so the program's folder must exist on the
                // host first.
                std::filesystem::create_directories(device_->host(kAppFolder));
                // On failure, ASSERT_EQ returns from this helper only; the streamed path names the
                // pipe that could not be made.
                ASSERT_EQ(mkfifo(device_->host(relative).c_str(), 0600), 0) << relative;
            }
        }
    }
    void set_language_id(const char* id) const {
        // The config is written one level above the device's root, and then reloaded so the
        // current device sees the new language_id.
        device_->write_file("../device.conf", std::string("language_id = ") + id + "\n");
        platform::Device::current().reload_config();
    }
    static std::optional<WString> registry(const char16_t* name) {
        WString value;
        // An absent value gives nullopt, so the tests can tell "never written" apart from an empty
        // string.
        if (!registry_read_string(kKey, name, value)) {
            return std::nullopt;
        }
        return value;
    }

    // Kept in an optional so fresh_device can destroy and recreate the device in the middle of a
    // test.
    std::optional<TempDevice> device_;
    // Shared by the tests that keep one skin across several calls, rather than a Properties per
    // case.
    Properties properties;
};

}  // namespace

TEST_F(SkinChoiceTest, StartSkinFallsBackInOrder) {
    struct Case {
        const char* name;
        bool lists_today_skins;
        const char16_t* chosen;  // the registry's "Skin"; null when absent
        std::vector<Fixture> skins;
        const char16_t* base;
        const char16_t* want;  // the skin path loaded; null when none loads
    };
    // The order is: the registry's name, then "default", then the first choosable skin the folder
    // search finds. Paths built from a name join with "/", while a path found by the search has
    // "\\" before the file name, so each expected path shows which step chose the skin. An empty
    // base means "%app_path%"; any other base is used as given.
    const Case cases[] = {
        {"the registry's choice",
         false,
         u"blue",
         {{"blue", true}, {"default", true}},
         u"",
         u"%app_path%/skins/bin/blue.skin"},
        {"no choice yet gives default",
         false,
         nullptr,
         {{"alpha", true}, {"default", true}},
         u"",
         u"%app_path%/skins/bin/default.skin"},
        {"a broken choice gives default",
         false,
         u"blue",
         {{"blue", false}, {"default", true}},
         u"",
         u"%app_path%/skins/bin/default.skin"},
        {"without default the first choosable skin, splash and today never tried",
         false,
         u"gone",
         {{"splash", true}, {"TODAYBIG", true}, {"zeta", true}},
         u"",
         u"%app_path%/skins/bin\\zeta.skin"},
        {"a profile listing today skins tries the today skin",
         true,
         u"gone",
         {{"splash", true}, {"TODAYBIG", true}, {"zeta", true}},
         u"",
         u"%app_path%/skins/bin\\TODAYBIG.skin"},
        {"other profiles leave the today skin out",
         false,
         u"gone",
         {{"splash", true}, {"TODAYBIG", true}, {"zeta", true}},
         u"",
         u"%app_path%/skins/bin\\zeta.skin"},
        {"the list goes on past a broken skin",
         false,
         nullptr,
         {{"a", false}, {"b", true}},
         u"",
         u"%app_path%/skins/bin\\b.skin"},
        {"nothing choosable loads", false, u"a", {{"a", false}, {"splash", true}}, u"", nullptr},
        {"another base folder",
         false,
         u"blue",
         {{"blue", true}},
         u"\\Program Files\\Ostrel\\Panemo",
         u"\\Program Files\\Ostrel\\Panemo/skins/bin/blue.skin"},
    };
    for (const Case& c : cases) {
        // Each case starts from an empty device and its own profile, so files and registry values
        // from earlier cases cannot decide the result.
        fresh_device();
        ProfileScope profile(profile_with(c.lists_today_skins));
        add_skins(c.skins);
        if (c.chosen) {
            ASSERT_TRUE(registry_write_string(kKey, u"Skin", c.chosen));
        }
        Properties loaded;
        // The result is true exactly when some skin loaded; the expected path is empty when none
        // did.
        EXPECT_EQ(load_skin_choice(loaded, u"Panemo", c.base), c.want != nullptr) << c.name;
        EXPECT_EQ(loaded.skin_path(), c.want ? c.want : u"") << c.name;
        // Loading at start-up never writes the registry: "Skin" keeps what the case set, or stays
        // absent.
        EXPECT_EQ(registry(u"Skin"), c.chosen ? std::optional<WString>(c.chosen) : std::nullopt)
            << c.name;
    }
}

TEST_F(SkinChoiceTest, StartLanguageFallsBackInOrder) {
    struct Case {
        const char* name;
        const char16_t* chosen;  // the registry's "Language"; null when absent
        const char* language_id;
        std::vector<Fixture> languages;
        const char16_t* want;  // the file loaded; null when none loads
    };
    // The order is: the registry's name, then the file named after the device's language id in
    // upper case (which still finds a lower-case file), then "english", then the first file the
    // search lists that opens. An empty registry value counts as no choice.
    const Case cases[] = {
        {"the registry's choice",
         u"french",
         "0x0409",
         {{"english", true}, {"french", true}},
         u"%app_path%/french.lng"},
        {"the device's language, found whatever its case",
         nullptr,
         "0x0407",
         {{"english", true}, {"german", true}},
         u"%app_path%/GERMAN.lng"},
        {"an empty choice and no device language give english",
         u"",
         "0x0407",
         {{"alpha", true}, {"english", true}},
         u"%app_path%/english.lng"},
        {"the list skips a file that does not open",
         nullptr,
         "0x0407",
         {{"a", false}, {"b", true}},
         u"%app_path%\\b.lng"},
        {"nothing opens", u"english", "0x0409", {{"english", false}}, nullptr},
    };
    for (const Case& c : cases) {
        fresh_device();
        // The config lives on the device, so it can only be written after fresh_device has made
        // the new one.
        set_language_id(c.language_id);
        add_languages(c.languages);
        if (c.chosen) {
            ASSERT_TRUE(registry_write_string(kKey, u"Language", c.chosen));
        }
        LanguageTable table;
        EXPECT_EQ(load_language_choice(table, u"Panemo"), c.want != nullptr) << c.name;
        EXPECT_EQ(table.path, c.want ? c.want : u"") << c.name;
        EXPECT_EQ(registry(u"Language"), c.chosen ? std::optional<WString>(c.chosen) : std::nullopt)
            << c.name;
    }
}

TEST_F(SkinChoiceTest, CollectorFiltersPerProfile) {
    struct Case {
        const char* path;
        bool choosable, choosable_listing_today;
    };
    // Only the file name's start matters, in any letter case: "splash" is never choosable and
    // "today" only for a profile that lists today skins. "mytoday", "big_splash" and a "splash"
    // folder all pass.
    constexpr Case cases[] = {
        {"\\skins\\splash.skin", false, false}, {"\\skins\\SplashWide.skin", false, false},
        {"\\skins\\today.skin", false, true},   {"\\skins\\TODAY_big.skin", false, true},
        {"\\skins\\mytoday.skin", true, true},  {"\\skins\\big_splash.skin", true, true},
        {"\\splash\\default.skin", true, true},
    };
    for (const Case& c : cases) {
        const WString path = wide(c.path);
        EXPECT_EQ(SkinFileCollector::is_choosable(path, false), c.choosable) << c.path;
        EXPECT_EQ(SkinFileCollector::is_choosable(path, true), c.choosable_listing_today) << c.path;
    }
}

TEST_F(SkinChoiceTest, ChoiceIsOfferedOnlyWithMoreThanOneFile) {
    struct Case {
        const char* name;
        bool lists_today_skins;
        std::vector<Fixture> files;  // skins and languages of the same titles
        bool want;
    };
    // A choice needs more than one choosable skin, so splash never counts, and a today skin counts
    // only for a profile that lists today skins.
    const Case cases[] = {
        {"one skin besides splash", false, {{"splash", true}, {"one", true}}, false},
        {"two skins", false, {{"one", true}, {"two", true}}, true},
        {"a today skin does not count", false, {{"today", true}, {"one", true}}, false},
        {"a profile listing today skins counts it", true, {{"today", true}, {"one", true}}, true},
    };
    for (const Case& c : cases) {
        fresh_device();
        ProfileScope profile(profile_with(c.lists_today_skins));
        add_skins(c.files);
        EXPECT_EQ(has_skin_choice(), c.want) << c.name;
    }
    fresh_device();
    // One language gives no choice; a second file makes one, even one titled "splash", because the
    // splash filter applies to skins only.
    add_languages({{"english", true}});
    EXPECT_FALSE(has_language_choice());
    add_languages({{"splash", true}});
    EXPECT_TRUE(has_language_choice());
}

TEST_F(SkinChoiceTest, ChosenSkinIsRecordedOnlyWhenItLoads) {
    struct Case {
        const char* name;
        const char16_t* choice;
        bool want;
        const char16_t* skin_after;
        const char16_t* registry_after;
    };
    // A choice returns true and is recorded only when it names a skin other than the current one
    // and that skin loads. Otherwise the current skin stays and the registry keeps "old".
    const Case cases[] = {
        {"the current skin", u"blue", false, u"%app_path%/skins/bin/blue.skin", u"old"},
        {"a broken skin", u"broken", false, u"%app_path%/skins/bin/blue.skin", u"old"},
        {"a missing skin", u"gone", false, u"%app_path%/skins/bin/blue.skin", u"old"},
        {"another skin", u"green", true, u"%app_path%/skins/bin/green.skin", u"green"},
        // The file system finds the file whatever the case: it is the same one.
        {"the current skin in other letters", u"BLUE", false, u"%app_path%/skins/bin/blue.skin",
         u"old"},
    };
    for (const Case& c : cases) {
        fresh_device();
        add_skins({{"blue", true}, {"green", true}, {"broken", false}});
        ASSERT_TRUE(registry_write_string(kKey, u"Skin", u"old"));
        Properties skin;
        // Makes "blue" current first; the registry is then reset so that only the second call's
        // writes can show.
        ASSERT_TRUE(choose_skin(skin, u"Panemo", u"blue"));
        ASSERT_TRUE(registry_write_string(kKey, u"Skin", u"old"));
        EXPECT_EQ(choose_skin(skin, u"Panemo", c.choice), c.want) << c.name;
        EXPECT_EQ(skin.skin_path(), c.skin_after) << c.name;
        EXPECT_EQ(registry(u"Skin"), WString(c.registry_after)) << c.name;
    }
}

// Start-up finds its skin and language by other spellings of their paths (a
// base folder of its own, the search's separators, the device language's
// upper-case name); choosing the one in use must still change nothing.
TEST_F(SkinChoiceTest, ChoosingWhatStartUpLoadedChangesNothing) {
    add_skins({{"default", true}, {"green", true}});
    add_languages({{"english", true}, {"french", true}});
    ASSERT_TRUE(load_skin_choice(properties, u"Panemo", u"%program_files%/Ostrel/Panemo/"));
    ASSERT_NE(properties.skin_path(), u"%app_path%/skins/bin/default.skin");
    // Both spellings of the current skin are recognised, so neither call reloads or writes "Skin".
    EXPECT_FALSE(choose_skin(properties, u"Panemo", u"default"));
    EXPECT_FALSE(choose_skin(properties, u"Panemo", u"Default"));
    EXPECT_FALSE(registry(u"Skin"));

    LanguageTable table;
    // Loaded by an upper-case name with "\\", as start-up's device-language step would.
    ASSERT_TRUE(table.load(u"%app_path%\\ENGLISH.lng"));
    EXPECT_FALSE(choose_language(table, u"Panemo", u"english"));
    EXPECT_FALSE(registry(u"Language"));
    EXPECT_TRUE(choose_language(table, u"Panemo", u"french"));
}

TEST_F(SkinChoiceTest, ChosenLanguageIsRecordedOnlyWhenItLoads) {
    struct Case {
        const char* name;
        const char16_t* choice;
        bool want;
        const char16_t* title_after;
        const char16_t* registry_after;
    };
    // The table is loaded directly rather than through the registry, so nothing is recorded until
    // a choice succeeds.
    const Case cases[] = {
        {"the current language", u"english", false, u"english", nullptr},
        {"a file that does not open", u"broken", false, u"english", nullptr},
        {"a missing file", u"gone", false, u"english", nullptr},
        {"another language", u"french", true, u"french", u"french"},
    };
    for (const Case& c : cases) {
        fresh_device();
        add_languages({{"english", true}, {"french", true}, {"broken", false}});
        LanguageTable table;
        ASSERT_TRUE(table.load(u"%app_path%/english.lng"));
        EXPECT_EQ(choose_language(table, u"Panemo", c.choice), c.want) << c.name;
        // The Title entry shows which file's table is active; after a failed choice it is still
        // the English one.
        EXPECT_EQ(table.translate(u"Title"), c.title_after) << c.name;
        EXPECT_EQ(registry(u"Language"),
                  c.registry_after ? std::optional<WString>(c.registry_after) : std::nullopt)
            << c.name;
    }
}

TEST_F(SkinChoiceTest, SkinMenuEntriesPerProfile) {
    struct Case {
        const char* name;
        ProgramProfile profile;
        std::vector<ChoiceEntry> want;
    };
    // Upper case sorts before lower case; the current skin was loaded as
    // "GREEN", so the entry "Green" is checked.
    const Case cases[] = {
        {"translated names label rows from the language or with the title",
         profile_with(false, true),
         {{u"Skin#Green", u"Green", true}, {u"Skin#blue", u"Blue sky", false}}},
        {"labels left to the menu, and the today skin listed",
         profile_with(true),
         {{u"Skin#Green", u"", true}, {u"Skin#blue", u"", false}, {u"Skin#today", u"", false}}},
        {"labels left to the menu",
         profile_with(false),
         {{u"Skin#Green", u"", true}, {u"Skin#blue", u"", false}}},
    };
    add_skins({{"blue", true}, {"Green", true}, {"splash", true}, {"today", true}});
    // Gives "blue" a translated label; "Green" has none, so it shows how the title fallback works.
    properties.entries[u"Skin#blue"] = u"Blue sky";
    // Chosen under another spelling; "Green" is still the one marked checked.
    ASSERT_TRUE(choose_skin(properties, u"Panemo", u"GREEN"));
    for (const Case& c : cases) {
        const auto entries = skin_menu_entries(properties, c.profile);
        ASSERT_EQ(entries.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i].name, c.want[i].name) << c.name << " " << i;
            EXPECT_EQ(entries[i].text, c.want[i].text) << c.name << " " << i;
            EXPECT_EQ(entries[i].checked, c.want[i].checked) << c.name << " " << i;
        }
    }
}

TEST_F(SkinChoiceTest, MenuLevelsFillRowsAndMakeChoices) {
    add_skins({{"blue", true}, {"green", true}});
    add_languages({{"english", true}, {"Deutsch", true}});
    // With no registry value and no "default" skin, the first choosable skin, "blue", loads;
    // rows[0] being checked confirms this.
    ASSERT_TRUE(load_skin_choice(properties, u"Panemo"));
    // The same Properties also serves as the language table; "english" ends up loaded, which
    // rows[1] being checked confirms.
    ASSERT_TRUE(load_language_choice(properties, u"Panemo"));

    std::vector<MenuItem> rows;
    // The menu's own name only fills the rows and chooses nothing, hence false. The rows are one
    // per skin plus a Cancel row whose kind is the last argument and whose text is empty.
    EXPECT_FALSE(on_skin_menu_command(properties, u"Panemo", u"Skin", rows, u"MenuCancel"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, u"Skin#blue");
    EXPECT_TRUE(rows[0].checked);
    EXPECT_FALSE(rows[1].checked);
    EXPECT_EQ(rows[2].name, u"Cancel");
    EXPECT_EQ(rows[2].text, u"");
    EXPECT_EQ(rows[2].kind, u"MenuCancel");

    rows.clear();
    EXPECT_FALSE(on_language_menu_command(properties, u"Panemo", u"Language", rows, u"Menu"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, u"Language#Deutsch");
    // Language rows take their text from the file's title, here the Title entry "Deutsch".
    EXPECT_EQ(rows[0].text, u"Deutsch");
    EXPECT_FALSE(rows[0].checked);
    EXPECT_TRUE(rows[1].checked);

    rows.clear();
    // A "Skin#" or "Language#" command chooses that file and adds no rows. A command meant for the
    // other menu, or an unrelated one, returns false.
    EXPECT_TRUE(on_skin_menu_command(properties, u"Panemo", u"Skin#green", rows, u"Menu"));
    EXPECT_TRUE(on_language_menu_command(properties, u"Panemo", u"Language#Deutsch", rows, u""));
    EXPECT_FALSE(on_skin_menu_command(properties, u"Panemo", u"Language#english", rows, u""));
    EXPECT_FALSE(on_language_menu_command(properties, u"Panemo", u"About", rows, u""));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(registry(u"Skin"), WString(u"green"));
    EXPECT_EQ(registry(u"Language"), WString(u"Deutsch"));
    EXPECT_EQ(properties.skin_path(), u"%app_path%/skins/bin/green.skin");
    EXPECT_EQ(properties.translate(u"Title"), u"Deutsch");
}

}  // namespace skin
