/*
 * Checks expand_path, which replaces a %name% macro at the very start of a path and turns forward
 * slashes into backslashes. Also checks the path splitting helpers and normalised path comparison.
 * The fixture sets the program location before each test and restores the default build
 * afterwards, because which macros are known depends on the current build.
 */
#include "framework/foundation/system/Paths.h"

#include <gtest/gtest.h>

#include "framework/foundation/system/ProgramBuild.h"
#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"

namespace {

// Restores the program build and location a test changed.
class PathsTest : public ::testing::Test {
protected:
    // %app_path%, %app_name% and %app_full_name% are all taken from this path.
    void SetUp() override { set_app_path(u"\\Program Files\\Ostrel\\Pellow\\Pellow.exe"); }
    void TearDown() override { set_program_build(ProgramBuild::Panemo); }
};

}  // namespace

TEST_F(PathsTest, MacrosExpandAtTheStartOnly) {
    struct Case {
        const char* name;
        WString path;
        WString want;
    };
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
        // A macro counts only at position 0 and with its exact case. Anywhere else it stays as
        // text, though its slashes are still converted.
        EXPECT_EQ(expand_path(c.path), c.want) << c.name;
    }
}

TEST_F(PathsTest, EachBuildKnowsItsMacros) {
    struct Case {
        ProgramBuild build;
        WString path;
        WString want;
    };
    const Case cases[] = {
        {ProgramBuild::Pellow, u"%favorites%/x", u"%favorites%\\x"},
        {ProgramBuild::Pellow, u"%appdata%/x", u"%appdata%\\x"},
        {ProgramBuild::Pellow, u"%windows%/x", u"\\Windows\\x"},
        {ProgramBuild::Magniva, u"%favorites%/x", u"\\Windows\\Favorites\\x"},
        {ProgramBuild::Magniva, u"%appdata%/x", u"%appdata%\\x"},
        {ProgramBuild::Panemo, u"%appdata%/x", u"\\Application Data\\x"},
    };
    for (const auto& c : cases) {
        // Each build has its own set of macros, and a macro the build does not know is left in
        // place.
        set_program_build(c.build);
        EXPECT_EQ(expand_path(c.path), c.want) << static_cast<int>(c.build);
    }
}

TEST_F(PathsTest, PathFunctions) {
    // The dot must lie after the last separator. The last part of "a.b\\c" has no dot, so the
    // result is -1.
    EXPECT_EQ(extension_dot(u"a.b\\c"), -1);
    EXPECT_EQ(extension_dot(u"a\\b.c"), 3);
    EXPECT_EQ(extension_dot(u"abc"), -1);
    EXPECT_EQ(file_extension(u"x.tar.gz"), u"gz");
    EXPECT_EQ(file_extension(u"dir.d/file"), u"");
    EXPECT_EQ(strip_extension(u"x.tar.gz"), u"x.tar");
    EXPECT_EQ(file_name(u"a/b\\c.txt"), u"c.txt");
    EXPECT_EQ(file_name(u"c.txt"), u"c.txt");
    EXPECT_EQ(file_title(u"\\a\\english.lng"), u"english");
    EXPECT_EQ(folder_part(u"a\\b\\c"), u"a\\b\\");
    EXPECT_EQ(folder_part(u"c"), u"");
    EXPECT_EQ(parent_directory(u"a\\b\\"), u"a\\");
    EXPECT_EQ(parent_directory(u"a\\b"), u"a\\");
    EXPECT_EQ(drop_trailing_separator(u"a/"), u"a");
    // Only one trailing separator is removed.
    EXPECT_EQ(drop_trailing_separator(u"a//"), u"a/");
    // An empty folder yields the name alone, and a backslash is added only when the folder does
    // not already end in one.
    EXPECT_EQ(join_path(u"", u"x"), u"x");
    EXPECT_EQ(join_path(u"a\\", u"x"), u"a\\x");
    EXPECT_EQ(join_path(u"a", u"x"), u"a\\x");
    EXPECT_EQ(to_forward_slashes(u"a\\b\\c"), u"a/b/c");
}

TEST_F(PathsTest, NormalisedComparison) {
    TempDevice device;
    // Comparison ignores case, slash direction and a trailing separator, and it expands macros
    // first.
    EXPECT_TRUE(paths_equal(u"\\My Documents\\", u"%my_documents%"));
    EXPECT_TRUE(paths_equal(u"\\STORAGE CARD", u"/storage card"));
    // The second path must begin with the first, ignoring case.
    EXPECT_TRUE(path_starts_with(u"\\Storage Card", u"\\storage card\\My Documents"));
    EXPECT_FALSE(path_starts_with(u"\\Storage Card", u"\\Storage"));
    EXPECT_FALSE(path_starts_with(u"\\Storage Card", u"%my_documents%"));
}

TEST(AppPathDeathTest, TooLongIsFatal) {
    // A path of 1024 units is too long, so set_app_path ends the process with exit code 1 after
    // printing the message.
    EXPECT_EXIT(set_app_path(WString(1024, u'a')), ::testing::ExitedWithCode(1),
                "Gluck: path is more then MAX_PATH long @ get_app_path\\(\\)");
}
