/*
 * Checks the path helpers: macro expansion at the start of a path, per-program lists of macros
 * left unexpanded, and the string helpers for names, extensions and folders. It also covers
 * normalised comparison and the fatal exit for an over-long application path. PathsTest sets a
 * fixed application path before each test, so the %app_*% macros expand against a known
 * executable.
 */
#include "framework/foundation/io/Paths.h"

#include <gtest/gtest.h>

#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

class PathsTest : public ::testing::Test {
protected:
    void SetUp() override { set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe"); }
};

}  // namespace

TEST_F(PathsTest, MacrosExpandAtTheStartOnly) {
    struct Case {
        const char* name;
        WString path;
        WString want;
    };
    // Expansion also turns forward slashes into backslashes. A macro expands only at position 0
    // and in lower case, and the text after it follows with no separator added, as %app_name%.txt
    // shows.
    const Case cases[] = {
        {"skin folder", u"%app_path%/skins/bin/splash.skin",
         u"\\Program Files\\Ostrel\\Pellow\\skins\\bin\\splash.skin"},
        {"full name", u"%app_full_name%", u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe"},
        {"name runs into the rest", u"%app_name%.txt", u"Pellow.exe.txt"},
        {"not at position 0", u"/Temp/%app_name%.txt", u"\\Temp\\%app_name%.txt"},
        {"letter case matters", u"%APP_PATH%/x", u"%APP_PATH%\\x"},
        {"special folder", u"%my_documents%/Pellow.txt", u"\\My Documents\\Pellow.txt"},
        {"startup", u"%startup%\\kq_select.exe", u"\\Windows\\StartUp\\kq_select.exe"},
        {"program files", u"%program_files%/Ostrel/Magniva/",
         u"\\Program Files\\Ostrel\\Magniva\\"},
        {"start menu", u"%start_menu%", u"\\Windows\\Start Menu"},
        {"programs", u"%programs%", u"\\Windows\\Start Menu\\Programs"},
        {"windows", u"%windows%/calc.exe", u"\\Windows\\calc.exe"},
        {"favorites", u"%favorites%", u"\\Windows\\Favorites"},
        {"appdata", u"%appdata%", u"\\Application Data"},
        {"plain path", u"a/b\\c", u"a\\b\\c"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(expand_path(c.path), c.want) << c.name;
    }
}

// unknown_path_macros lists the macros the current program does not expand; those stay as written
// while the others expand. Each loop pass installs its own profile through a ProfileScope.
TEST_F(PathsTest, EachProgramKnowsItsMacros) {
    struct Case {
        std::vector<WString> unknown;
        WString path;
        WString want;
    };
    const std::vector<WString> favorites_appdata = {u"%favorites%", u"%appdata%"};
    const std::vector<WString> appdata = {u"%appdata%"};
    const Case cases[] = {
        {favorites_appdata, u"%favorites%/x", u"%favorites%\\x"},
        {favorites_appdata, u"%appdata%/x", u"%appdata%\\x"},
        {favorites_appdata, u"%windows%/x", u"\\Windows\\x"},
        {appdata, u"%favorites%/x", u"\\Windows\\Favorites\\x"},
        {appdata, u"%appdata%/x", u"%appdata%\\x"},
        {{}, u"%appdata%/x", u"\\Application Data\\x"},
    };
    for (const auto& c : cases) {
        ProgramProfile profile;
        profile.unknown_path_macros = c.unknown;
        ProfileScope scope(profile);
        EXPECT_EQ(expand_path(c.path), c.want) << platform::utf16_to_utf8(c.path);
    }
}

TEST_F(PathsTest, PathFunctions) {
    // extension_dot gives the index of the dot in the last component or -1, so a dot in a folder
    // name, as in a.b\c, does not count.
    EXPECT_EQ(extension_dot(u"a.b\\c"), -1);
    EXPECT_EQ(extension_dot(u"a\\b.c"), 3);
    EXPECT_EQ(extension_dot(u"abc"), -1);
    EXPECT_EQ(file_extension(u"x.tar.gz"), u"gz");
    EXPECT_EQ(file_extension(u"dir.d/file"), u"");
    EXPECT_EQ(strip_extension(u"x.tar.gz"), u"x.tar");
    EXPECT_EQ(file_name(u"a/b\\c.txt"), u"c.txt");
    EXPECT_EQ(file_name(u"c.txt"), u"c.txt");
    EXPECT_EQ(file_title(u"\\a\\english.lng"), u"english");
    // folder_part keeps its trailing separator. parent_directory ignores one trailing separator,
    // so both forms of a\b give a\.
    EXPECT_EQ(folder_part(u"a\\b\\c"), u"a\\b\\");
    EXPECT_EQ(folder_part(u"c"), u"");
    EXPECT_EQ(parent_directory(u"a\\b\\"), u"a\\");
    EXPECT_EQ(parent_directory(u"a\\b"), u"a\\");
    EXPECT_EQ(drop_trailing_separator(u"a/"), u"a");
    // Only one trailing separator is dropped.
    EXPECT_EQ(drop_trailing_separator(u"a//"), u"a/");
    // join_path adds a backslash only when the first part is non-empty and does not already end
    // with one.
    EXPECT_EQ(join_path(u"", u"x"), u"x");
    EXPECT_EQ(join_path(u"a\\", u"x"), u"a\\x");
    EXPECT_EQ(join_path(u"a", u"x"), u"a\\x");
    EXPECT_EQ(to_forward_slashes(u"a\\b\\c"), u"a/b/c");
}

TEST_F(PathsTest, NormalisedComparison) {
    TempDevice device;
    // Comparison expands macros and ignores letter case, slash direction and a trailing separator.
    EXPECT_TRUE(paths_equal(u"\\My Documents\\", u"%my_documents%"));
    EXPECT_TRUE(paths_equal(u"\\STORAGE CARD", u"/storage card"));
    EXPECT_TRUE(path_starts_with(u"\\Storage Card", u"\\storage card\\My Documents"));
    // The second path must lie inside the first, so a shorter path or one outside that folder
    // gives false.
    EXPECT_FALSE(path_starts_with(u"\\Storage Card", u"\\Storage"));
    EXPECT_FALSE(path_starts_with(u"\\Storage Card", u"%my_documents%"));
}

TEST(AppPathDeathTest, TooLongIsFatal) {
    // A 1024-unit path is over the limit, so set_app_path exits with status 1 after writing this
    // message.
    EXPECT_EXIT(set_app_path(WString(1024, u'a')), ::testing::ExitedWithCode(1),
                "Gluck: path is more then MAX_PATH long @ get_app_path\\(\\)");
}

}  // namespace foundation
