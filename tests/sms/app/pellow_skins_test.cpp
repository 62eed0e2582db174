// Pellow's two built skins side by side: a screen finds the same parts in
// either, and every text either skin names is in both languages.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/LanguageTable.h"
#include "framework/skin/file/Properties.h"
#include "tests/framework/skin/menus/SkinMenuRows.h"
#include "tests/sms/conversations/MainScreenFixture.h"
#include "tests/support/ProgramTraits.h"

namespace pellow {

namespace {

// Every section the screens, their rows and the menus load.
constexpr const char16_t* kSections[] = {
    u"Menu",
    u"MenuElement",
    u"MenuElementDisabled",
    u"MenuElementCancel",
    u"MenuElementRed",
    u"MenuElementCancelDisabled",
    u"About",
    u"AboutElementTop",
    u"FormMain",
    u"ChatItem",
    u"MenuElement4Buttons",
    u"FormAlert",
    u"FormChat",
    u"SMSItem",
    u"link",
    u"FormLink",
    u"FormMessage",
    u"FormContacts",
    u"AlphabetRulerText",
    u"ContactItem",
    u"filtered_color",
    u"type_color",
    u"FormTemplates",
    u"TemplateItem",
};

constexpr const char16_t* kSkins[] = {u"default", u"dark"};
constexpr const char16_t* kLanguages[] = {u"English", u"Russian"};

std::string text(const WString& value) {
    return platform::utf16_to_utf8(value);
}

class PellowSkinsTest : public PellowScreenTest {
protected:
    void SetUp() override {
        PellowScreenTest::SetUp();
        install(true, true);
    }

    void load_skin(Properties& skin, const char16_t* name) {
        const WString path =
            u"\\Program Files\\Ostrel\\Pellow\\skins\\bin\\" + WString(name) + u".skin";
        ASSERT_TRUE(skin.load_skin(path, get_screen_info())) << text(name);
    }

    // Walks the record and its subtree in both skins at once: each child has
    // the same id, kind and text key in both, in the same place. The text
    // keys met on the way are gathered for the language check.
    static void compare(const Properties& light, SkinRecord a, const Properties& dark, SkinRecord b,
                        const std::string& where, std::set<WString>& keys) {
        const WString none;
        for (const char16_t* key : {u"id", u"type", u"text"}) {
            EXPECT_EQ(light.get_string(a, key, none), dark.get_string(b, key, none))
                << where << ", " << text(key);
        }
        for (const WString& key :
             {light.get_string(a, u"text", none), dark.get_string(b, u"text", none)}) {
            if (!key.empty()) {
                keys.insert(key);
            }
        }
        ASSERT_EQ(a.child_count(), b.child_count()) << where;
        for (int i = 0; i < a.child_count(); ++i) {
            const SkinRecord child_a = light.child_record(a.child_offset(i));
            const SkinRecord child_b = dark.child_record(b.child_offset(i));
            const std::string at = where + "/" + text(light.get_string(child_a, u"id", none));
            compare(light, child_a, dark, child_b, at, keys);
        }
    }
};

TEST_F(PellowSkinsTest, BothSkinsHoldTheSamePartsAndTheirTextsAreInBothLanguages) {
    Properties light;
    Properties dark;
    load_skin(light, u"default");
    load_skin(dark, u"dark");
    std::set<WString> keys;
    for (const char16_t* section : kSections) {
        const SkinRecord a = light.find_section(section);
        const SkinRecord b = dark.find_section(section);
        ASSERT_TRUE(a) << "light skin: " << text(section);
        ASSERT_TRUE(b) << "dark skin: " << text(section);
        compare(light, a, dark, b, text(section), keys);
    }
    // The skin menu names each skin by its language text.
    for (const char16_t* skin : kSkins) {
        keys.insert(u"Skin#" + WString(skin));
    }
    ASSERT_FALSE(keys.empty());
    for (const char16_t* name : kLanguages) {
        LanguageTable language;
        ASSERT_TRUE(language.load(u"\\Program Files\\Ostrel\\Pellow\\" + WString(name) + u".lng"))
            << text(name);
        for (const WString& key : keys) {
            EXPECT_TRUE(language.entries.contains(key)) << text(name) << ": " << text(key);
        }
    }
}

TEST_F(PellowSkinsTest, TheProgramStartsWithPellowsTraits) {
    expect_program_profile(AppController::profile(), Program::pellow);
}

// Every look but the splash is offered, also one whose title begins with
// "today" (sorted by path, capitals first); a row shows the language's text for its command, or the
// command itself when the language has none.
TEST_F(PellowSkinsTest, TheSkinLevelOffersEveryLookButTheSplashInEitherLanguage) {
    const std::filesystem::path skins = device.host(std::string(kFolder) + "skins/bin");
    std::filesystem::copy_file(skins / "default.skin", skins / "TodayGreen.skin");
    const struct {
        const char16_t* language;
        std::vector<ShownRow> rows;
    } cases[] = {
        {u"English", {{u"Skin#TodayGreen"}, {u"Dark"}, {u"Light", true}, {u"Cancel"}}},
        {u"Russian",
         {{u"Skin#TodayGreen"},
          {u"\u0422\u0451\u043c\u043d\u043e\u0435"},
          {u"\u0421\u0432\u0435\u0442\u043b\u043e\u0435", true},
          {u"\u041e\u0442\u043c\u0435\u043d\u0430"}}},
    };
    for (const auto& c : cases) {
        Properties properties;
        ASSERT_TRUE(
            properties.load(u"\\Program Files\\Ostrel\\Pellow\\" + WString(c.language) + u".lng"));
        load_skin(properties, u"default");
        EXPECT_EQ(shown_skin_rows(properties, AppController::kProgramName), c.rows)
            << text(c.language);
    }
}

}  // namespace

}  // namespace pellow
