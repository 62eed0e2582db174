#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "framework/platform/text/Unicode.h"
#include "framework/skin/file/LanguageTable.h"

using namespace skin;

namespace fs = std::filesystem;

namespace {

// The keys the settings program shows through its language: the menu's
// commands and levels, the board styles, the cancel rows, the skin rows
// ("Skin#" + each skin), the layouts the keyboard ships, the message for a
// missing skin and the about screen's texts.
constexpr const char16_t* kProgramKeys[] = {
    u"MainMenu",     u"Language",  u"Layouts_List", u"Smart_Zoom", u"default_keyboard",
    u"Zoom_Types",   u"Skin",      u"About",        u"Close",      u"Cancel",
    u"Back",         u"simple",    u"flat_zoom",    u"glass_zoom", u"i_zoom",
    u"Skin#default", u"Skin#dark", u"English",      u"Deutch",     u"NoSkins",
};

constexpr const char* kLanguages[] = {"English", "German"};

// The compiled file as the program reads it: FF FE, then UTF-16LE.
LanguageTable load(const char* name) {
    const fs::path file = fs::path(OSTREL_MAGNIVA_DIR) / (std::string(name) + ".lng");
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_TRUE(bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.compare(0, 2, "\xFF\xFE") == 0)
        << file;
    WString text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                      static_cast<uint8_t>(bytes[i + 1]) << 8);
    }
    LanguageTable table;
    table.entries = LanguageTable::parse(text);
    return table;
}

std::set<WString> keys_of(const LanguageTable& table) {
    std::set<WString> keys;
    for (const auto& [key, value] : table.entries) {
        keys.insert(key);
    }
    return keys;
}

}  // namespace

TEST(MagnivaLanguages, EveryLanguageHasEveryTextOfTheProgram) {
    for (const char* language : kLanguages) {
        const LanguageTable table = load(language);
        for (const char16_t* key : kProgramKeys) {
            const auto found = table.entries.find(key);
            ASSERT_NE(found, table.entries.end())
                << language << " lacks " << platform::utf16_to_utf8(key);
            EXPECT_FALSE(found->second.empty()) << language << " " << platform::utf16_to_utf8(key);
            EXPECT_NE(found->second.front(), u' ')
                << language << " " << platform::utf16_to_utf8(key);
            EXPECT_NE(found->second.back(), u' ')
                << language << " " << platform::utf16_to_utf8(key);
        }
    }
}

TEST(MagnivaLanguages, LanguagesShareOneSetOfKeys) {
    const std::set<WString> english = keys_of(load("English"));
    for (const char* language : kLanguages) {
        EXPECT_EQ(keys_of(load(language)), english) << language;
    }
}

TEST(MagnivaLanguages, GermanTextsKeepTheirLetters) {
    // The sources are UTF-8; the compiled file must carry the umlaut as one
    // UTF-16 code unit, not as two bytes widened.
    const LanguageTable german = load("German");
    EXPECT_EQ(german.translate(u"Back"), u"Zur\u00FCck");
    EXPECT_EQ(german.translate(u"Close"), u"Schlie\u00DFen");
}
