/*
 * Tests how LayoutList, built over a temporary device, reads the numbered layout list and the
 * English layout, and how it rewrites them. Each case writes the device's files, builds a
 * LayoutList, calls one method and then compares the file bytes with a golden file or with
 * utf16_file of the expected text. Several cases read the list only after the object's scope has
 * closed, so that the check includes whatever the object writes when it is destroyed. Lists the
 * object does not understand, and a list path that is not a regular file, are expected to keep
 * their bytes or their kind.
 */
#include "keyboard_settings/layouts/LayoutList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/keyboard_settings/KeyboardFiles.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace magniva {

namespace {

using Names = std::vector<WString>;

class LayoutListTest : public testing::Test {
protected:
    // The layouts folder exists before any LayoutList is built in a case.
    void SetUp() override { make_folder(device, kLayoutsFolder); }

    // The default text is what the installed-layout cases write for every file they list.
    void write_layout(const std::string& file, const std::string& text = "short x\n") {
        device.write_file(kLayoutsFolder + file, text);
    }

    TempDevice device;
};

// On an empty device the object names english first and nothing second. Both files then match
// their goldens and have mode 0600, read after the scope has closed.
TEST_F(LayoutListTest, FirstStartSetsUpEnglish) {
    {
        LayoutList layouts;
        EXPECT_EQ(layouts.first_active(), u"english");
        EXPECT_EQ(layouts.second_active(), u"");
    }
    EXPECT_EQ(device.read_file(kLayoutList), golden("layouts_first_start.ini"));
    EXPECT_EQ(device.read_file(kEnglishLayout), golden("english_first_start.txt"));
    EXPECT_EQ(file_mode(device, kLayoutList), 0600);
    EXPECT_EQ(file_mode(device, kEnglishLayout), 0600);
}

// english.txt is rewritten from the golden only when it is missing, empty or lacks one of its
// rows. Here the cases lack line3 or are empty. A complete own layout stays byte for byte, and
// english is the first active in every case, even with an empty list.
TEST_F(LayoutListTest, EnglishLayoutIsReplacedOnlyWhenUnusable) {
    const std::string own = "short EN\nline1 1234567890\nline2 qwertyuiop\nline3 asdfghjkl\n";
    struct Case {
        const char* name;
        std::string list;
        bool english_exists;
        std::string english;
        std::string want_english;
    };
    const Case cases[] = {
        {"second start", "layout_0=english\n", true, own, own},
        {"own complete layout kept", "", true, own, own},
        {"no layout file", "", false, "", golden("english_first_start.txt")},
        {"a row missing", "", true, "short en\nline1 a\nline2 b\nline4 c\n",
         golden("english_first_start.txt")},
        {"empty layout file", "", true, "", golden("english_first_start.txt")},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, c.list);
        // Each case starts without english.txt, so a file left by an earlier case cannot decide
        // the next one.
        std::filesystem::remove(device.host(kEnglishLayout));
        if (c.english_exists) {
            write_layout("english.txt", c.english);
        }
        LayoutList layouts;
        EXPECT_EQ(device.read_file(kEnglishLayout), c.want_english) << c.name;
        EXPECT_EQ(layouts.first_active(), u"english") << c.name;
    }
}

// The display names of the .txt files directly in the folder are listed with English first, Deutch
// second and the rest in code unit order. The extension's case does not count, so GREEK.TXT gives
// Greek. Other extensions and files in subfolders are left out.
TEST_F(LayoutListTest, InstalledLayoutsListEnglishAndDeutchFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> files;
        Names want;
    };
    const Case cases[] = {
        {"English, Deutch, then the others",
         {"italian.txt", "GREEK.TXT", "deutch.txt", "french.txt", "english.txt"},
         {u"English", u"Deutch", u"French", u"Greek", u"Italian"}},
        {"Deutch alone leads",
         {"zulu.txt", "deutch.txt", "arabic.txt"},
         {u"Deutch", u"Arabic", u"Zulu"}},
        {"neither: code unit order",
         {"russian.txt", "Bulgarian.txt", "czech.txt"},
         {u"Bulgarian", u"Czech", u"Russian"}},
        {"only layout files of the folder itself",
         {"english.txt", "symbolic_layout.xtr", "virtual_keys/vk_keys.txt", "notes.txt.bak"},
         {u"English"}},
    };
    for (const Case& c : cases) {
        // The whole folder goes, so no file from an earlier case is listed.
        std::filesystem::remove_all(device.host(kLayoutsFolder));
        device.write_file(kLayoutList, "layout_0=zulu\n");
        for (const std::string& file : c.files) {
            write_layout(file);
        }
        LayoutList layouts;
        // listed starts with a stale entry, so the check also shows that installed_layouts clears
        // its output before filling it.
        Names listed{u"stale"};
        layouts.installed_layouts(listed);
        EXPECT_EQ(listed, c.want) << c.name;
    }
}

// Removal ignores case: the list holds english, and each of English, ENGLISH and english removes
// it and returns 1. German alone is then active, and first_active becomes empty rather than
// German.
TEST_F(LayoutListTest, RemovingALayoutSticksWhateverItsCase) {
    struct Case {
        const char* name;
        WStringView removed;
    };
    const Case cases[] = {
        {"display name", u"English"},
        {"upper case", u"ENGLISH"},
        {"file name", u"english"},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, "layout_0=english\nlayout_1=German\n");
        {
            LayoutList layouts;
            EXPECT_EQ(layouts.remove(c.removed), 1) << c.name;
            Names active;
            layouts.active_layouts(active);
            EXPECT_EQ(active, Names{u"German"}) << c.name;
            EXPECT_EQ(layouts.first_active(), u"") << c.name;
        }
        EXPECT_EQ(device.read_file(kLayoutList), utf16_file("layout_0=German\n")) << c.name;
    }
}

// The saved list is renumbered from 0. Adding a listed layout in another case drops the old entry
// and appends the new spelling. A remove of a name that is not listed still drops empty entries:
// a, empty, c gives a, c.
TEST_F(LayoutListTest, AddAndRemoveRewriteTheListWithoutGaps) {
    struct Case {
        const char* name;
        std::string list;
        bool add;
        WStringView layout;
        std::string want;
    };
    const Case cases[] = {
        {"add goes to the end", "layout_0=english\nlayout_1=French\n", true, u"German",
         "layout_0=english\nlayout_1=French\nlayout_2=German\n"},
        {"add of a listed layout moves it", "layout_0=english\nlayout_1=French\n", true, u"English",
         "layout_0=French\nlayout_1=English\n"},
        {"remove closes the gap", "layout_0=a\nlayout_1=b\nlayout_2=c\n", false, u"B",
         "layout_0=a\nlayout_1=c\n"},
        {"empty entries dropped", "layout_0=a\nlayout_1=\nlayout_2=c\n", false, u"x",
         "layout_0=a\nlayout_1=c\n"},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, c.list);
        LayoutList layouts;
        if (c.add) {
            layouts.add(c.layout);
        } else {
            layouts.remove(c.layout);
        }
        EXPECT_EQ(device.read_file(kLayoutList), utf16_file(c.want)) << c.name;
    }
}

// With a, b, c, save(false) keeps the order and save(true) moves the second active to the end,
// giving a, c, b. A name listed twice in different case is written once, at its first place. A
// UTF-8 list with its mark is saved like any other.
TEST_F(LayoutListTest, SavePutsTheActivePairInPlace) {
    struct Case {
        const char* name;
        std::string list;
        bool second_last;
        std::string want;
    };
    const Case cases[] = {
        {"pair first", "layout_0=a\nlayout_1=b\nlayout_2=c\n", false,
         "layout_0=a\nlayout_1=b\nlayout_2=c\n"},
        {"second last", "layout_0=a\nlayout_1=b\nlayout_2=c\n", true,
         "layout_0=a\nlayout_1=c\nlayout_2=b\n"},
        {"same layout written once", "layout_0=english\nlayout_1=German\nlayout_2=English\n", false,
         "layout_0=english\nlayout_1=German\n"},
        {"UTF-8 with its mark", "\xEF\xBB\xBFlayout_0=a\nlayout_1=b\nlayout_2=c\n", false,
         "layout_0=a\nlayout_1=b\nlayout_2=c\n"},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, c.list);
        LayoutList layouts;
        layouts.save(c.second_last);
        EXPECT_EQ(device.read_file(kLayoutList), utf16_file(c.want)) << c.name;
    }
}

// In UTF-16 big-endian, or in UTF-16 without its mark, add, remove and save(true) all leave the
// list's bytes as they were written.
TEST_F(LayoutListTest, ListNotUnderstoodIsNeverRewritten) {
    const std::string list = "layout_0=english\nlayout_1=German\n";
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16 big-endian", utf16_big_endian_file(list)},
        {"UTF-16 without its mark", utf16_file_without_mark(list)},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, c.bytes);
        {
            LayoutList layouts;
            layouts.add(u"French");
            layouts.remove(u"German");
            layouts.save(true);
        }
        EXPECT_EQ(device.read_file(kLayoutList), c.bytes) << c.name;
    }

    // Nor is an English layout the keyboard cannot read replaced.
    const std::string english = utf16_file_without_mark("short en\n");
    write_layout("english.txt", english);
    // An empty list would otherwise make construction set English up, as the first-start case
    // shows.
    device.write_file(kLayoutList, "");
    LayoutList layouts;
    EXPECT_EQ(device.read_file(kEnglishLayout), english);
}

// lstat looks at the path itself, so the check sees a fifo still at the list's place after add and
// destruction.
TEST_F(LayoutListTest, ListThatIsNotARegularFileIsLeftAlone) {
    const std::filesystem::path path = device.host(kLayoutList);
    make_fifo(path);
    {
        LayoutList layouts;
        layouts.add(u"French");
    }
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Only keys of layout_ and a decimal number with no sign or leading zero count. Entries are
// ordered by that number, so layout_10 comes after layout_2. Gaps close on save, and second_active
// is the second entry in number order. A twenty-digit number, Layout_ in another case and other
// keys are ignored, and those lines vanish from the saved file.
TEST_F(LayoutListTest, EveryNumberedLayoutIsReadInNumberOrder) {
    struct Case {
        const char* name;
        std::string list;
        Names active;
        WStringView second;
        std::string saved;
    };
    const Case cases[] = {
        {"a gap",
         "layout_0=english\nlayout_2=german\n",
         {u"English", u"German"},
         u"german",
         "layout_0=english\nlayout_1=german\n"},
        {"numbers, not text order",
         "layout_10=c\nlayout_2=b\nlayout_0=a\n",
         {u"A", u"B", u"C"},
         u"b",
         "layout_0=a\nlayout_1=b\nlayout_2=c\n"},
        {"no layout_0", "layout_3=x\nlayout_5=y\n", {u"X", u"Y"}, u"y", "layout_0=x\nlayout_1=y\n"},
        {"other keys are no layouts",
         "layout_0=a\nlayout_01=b\nlayout_-1=c\nlayout_x=d\nLayout_1=e\nlayout_=f\n"
         "layout_99999999999999999999=g\nother=h\n",
         {u"A"},
         u"",
         "layout_0=a\n"},
    };
    for (const Case& c : cases) {
        device.write_file(kLayoutList, c.list);
        {
            LayoutList layouts;
            Names active;
            layouts.active_layouts(active);
            EXPECT_EQ(active, c.active) << c.name;
            EXPECT_EQ(layouts.second_active(), c.second) << c.name;
        }
        EXPECT_EQ(device.read_file(kLayoutList), utf16_file(c.saved)) << c.name;
    }
}

// Trace for i = 0: layout_0=layout0 and layout_5001=LAYOUT0. Saving keeps only the first spelling
// of each name, in number order, so the 10000 lines become the 5000 lines of want.
TEST_F(LayoutListTest, ALongListIsSavedWhole) {
    // Every layout twice, the second time in upper case, after a gap.
    constexpr int kLayouts = 5000;
    std::string list;
    std::string want;
    for (int i = 0; i < kLayouts; ++i) {
        list += "layout_" + std::to_string(i) + "=layout" + std::to_string(i) + "\n";
        list += "layout_" + std::to_string(kLayouts + 1 + i) + "=LAYOUT" + std::to_string(i) + "\n";
        want += "layout_" + std::to_string(i) + "=layout" + std::to_string(i) + "\n";
    }
    device.write_file(kLayoutList, list);
    LayoutList layouts;
    layouts.save(false);
    EXPECT_EQ(device.read_file(kLayoutList), utf16_file(want));
}

// display_name raises the first letter and lowers the rest, beyond ASCII too; an empty name stays
// empty.
TEST_F(LayoutListTest, DisplayNames) {
    struct Case {
        const char* name;
        WStringView layout;
        WStringView want;
    };
    const Case cases[] = {
        {"lower case", u"english", u"English"},
        {"upper case", u"GERMAN", u"German"},
        {"non-ASCII", u"ÖSTERREICH", u"Österreich"},
        {"empty", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LayoutList::display_name(c.layout), c.want) << c.name;
    }
}

}  // namespace

}  // namespace magniva
