/*
 * Tests KeyboardSettings against its settings file on a temporary device. Building the object
 * reads the file and repairs it when keys are missing or bad, read and write report success, and
 * the file bytes are compared with goldens or with what was written. hand_edited makes variants of
 * one complete hand-edited file by replacing or dropping the line of a single key. Files the
 * object cannot understand, a fifo at the file's path and a missing folder are all expected to be
 * left as they are.
 */
#include "keyboard_settings/settings/KeyboardSettings.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/keyboard_settings/KeyboardFiles.h"
#include "tests/support/Fifo.h"
#include "tests/support/TempDevice.h"

namespace magniva {

namespace {

// A complete file as an expert might edit it by hand: keys in their own
// order, one line with "=", whole numbers for doubles. The values of
// smart_zoom, glass_radius and stroke_speed are their defaults, so repairing
// any of them gives settings_hand_edited.txt again.
constexpr const char* kHandEdited[] = {
    "board_style glass_zoom",
    "zoom_scale=2.5",
    "stroke_distance 25 15",
    "zoom_show_delay 0.4",
    "animation_time 0.2",
    "zoom_power 0.5",
    "smart_zoom true",
    "zooms_count_to_disable_delay 7",
    "print_pause_to_enable_delay 4",
    "min_time_for_press 0.25",
    "double_click_delay 0.6",
    "repeat_delay 1",
    "repeat_interval 0.2",
    "settings_id 33",
    "last_movement_ignore 0.07",
    "glass_zoom_window_size 100 80",
    "glass_radius 50",
    "stroke_speed 600 300",
};

// The hand-edited file (8-bit text) with the line of key replaced by line,
// or dropped when line is empty.
std::string hand_edited(const std::string& key = "", const std::string& line = "") {
    std::string text;
    for (const char* raw : kHandEdited) {
        const std::string original = raw;
        // after_key is the character just past the key's length, and '\0' when the line is no
        // longer than the key. A key therefore matches only a whole key followed by a space or
        // "=": glass_radius matches "glass_radius 50" but would not match a longer key that begins
        // with it.
        const char after_key = original.size() > key.size() ? original[key.size()] : '\0';
        // An empty key replaces nothing, so hand_edited() gives the file as listed.
        const bool replaced = !key.empty() && original.compare(0, key.size(), key) == 0 &&
                              (after_key == ' ' || after_key == '=');
        const std::string& chosen = replaced ? line : original;
        // An empty replacement drops the key's line, which is how a missing key is made.
        if (!chosen.empty()) {
            text += chosen + "\n";
        }
    }
    return text;
}

class KeyboardSettingsTest : public testing::Test {
protected:
    // Only this fixture makes the Magniva folder; the folder test below relies on its absence.
    void SetUp() override { make_folder(device, kMagnivaFolder); }

    TempDevice device;
};

// A missing file gives the defaults, and a lone zoom_scale gives that key plus the defaults. A bad
// value or a missing key in the hand-edited file gives settings_hand_edited.txt, because the three
// keys touched hold their defaults there. Afterwards read succeeds on the repaired file.
TEST_F(KeyboardSettingsTest, RepairsKeepEveryGoodKey) {
    struct Case {
        const char* name;
        bool file_exists;
        std::string text;
        const char* want;
    };
    const Case cases[] = {
        {"missing file", false, "", "settings_default.txt"},
        {"only zoom_scale", true, "zoom_scale 3.5\n", "settings_zoom_scale_only.txt"},
        {"only zoom_scale, UTF-8 with its mark", true, "\xEF\xBB\xBFzoom_scale 3.5\n",
         "settings_zoom_scale_only.txt"},
        {"word for a bool", true, hand_edited("smart_zoom", "smart_zoom yes"),
         "settings_hand_edited.txt"},
        {"one number for a pair", true, hand_edited("stroke_speed", "stroke_speed 500"),
         "settings_hand_edited.txt"},
        {"overflowing double", true, hand_edited("glass_radius", "glass_radius 1e999"),
         "settings_hand_edited.txt"},
        {"missing key", true, hand_edited("glass_radius", ""), "settings_hand_edited.txt"},
    };
    for (const Case& c : cases) {
        // Each case starts without a file.
        std::filesystem::remove(device.host(kSettingsFile));
        if (c.file_exists) {
            device.write_file(kSettingsFile, c.text);
        }
        KeyboardSettings settings;
        EXPECT_EQ(device.read_file(kSettingsFile), golden(c.want)) << c.name;
        EXPECT_TRUE(settings.read()) << c.name << ": the repaired file reads whole";
    }
}

// A complete file is not rewritten even when a value is adjusted. 99 79 becomes 100 80 in memory
// only, an unknown style reads as simple, and a file with its mark keeps it, since the bytes must
// equal the text written.
TEST_F(KeyboardSettingsTest, CompleteFileIsNotRewrittenOnRead) {
    struct Case {
        const char* name;
        std::string text;
        KeyboardSettings::IntPair want_glass;
        BoardStyle want_style;
    };
    const Case cases[] = {
        {"as edited", hand_edited(), {100, 80}, BoardStyle::glass_zoom},
        {"odd glass window size made even",
         hand_edited("glass_zoom_window_size", "glass_zoom_window_size 99 79"),
         {100, 80},
         BoardStyle::glass_zoom},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + hand_edited(), {100, 80}, BoardStyle::glass_zoom},
        {"unknown style means simple",
         hand_edited("board_style", "board_style blue"),
         {100, 80},
         BoardStyle::simple},
    };
    for (const Case& c : cases) {
        device.write_file(kSettingsFile, c.text);
        KeyboardSettings settings;
        EXPECT_EQ(device.read_file(kSettingsFile), c.text) << c.name;
        EXPECT_EQ(settings.glass_zoom_window_size, c.want_glass) << c.name;
        EXPECT_EQ(settings.board_style, c.want_style) << c.name;
        EXPECT_EQ(settings.zoom_scale, 2.5) << c.name;
    }
}

// write stores the even size 100 80, so the file now matches the golden of the hand-edited file.
TEST_F(KeyboardSettingsTest, WriteAfterEvenGlassSizeGivesTheEditedFile) {
    device.write_file(kSettingsFile,
                      hand_edited("glass_zoom_window_size", "glass_zoom_window_size 99 79"));
    KeyboardSettings settings;
    ASSERT_TRUE(settings.write());
    EXPECT_EQ(device.read_file(kSettingsFile), golden("settings_hand_edited.txt"));
}

TEST_F(KeyboardSettingsTest, ChosenStyleIsWrittenAfterAnUnknownOne) {
    struct Case {
        const char* name;
        BoardStyle chosen;
        const char* want_line;
    };
    const Case cases[] = {
        {"simple", BoardStyle::simple, "\nboard_style simple\n"},
        {"glass_zoom", BoardStyle::glass_zoom, "\nboard_style glass_zoom\n"},
        {"i_zoom", BoardStyle::i_zoom, "\nboard_style i_zoom\n"},
    };
    for (const Case& c : cases) {
        device.write_file(kSettingsFile, hand_edited("board_style", "board_style blue"));
        KeyboardSettings settings;
        settings.board_style = c.chosen;
        ASSERT_TRUE(settings.write()) << c.name;
        const std::string written = device.read_file(kSettingsFile);
        // utf16_file gives the expected line, and its first two bytes are dropped so that only the
        // line's own bytes are sought within the written file.
        EXPECT_NE(written.find(utf16_file(c.want_line).substr(2)), std::string::npos) << c.name;
        EXPECT_EQ(written.find(utf16_file("blue").substr(2)), std::string::npos) << c.name;
    }
}

// One object reads twice. The second read fails on "zoom_scale fast" and keeps 2.5 from the first
// read, not the default 2.0.
TEST_F(KeyboardSettingsTest, ReadAgainShowsEditsAndKeepsEarlierValuesForBadKeys) {
    KeyboardSettings settings;
    device.write_file(kSettingsFile, hand_edited());
    EXPECT_TRUE(settings.read());
    EXPECT_EQ(settings.board_style, BoardStyle::glass_zoom);
    EXPECT_EQ(settings.settings_id, 33);

    // A later edit that breaks a key keeps the value of the earlier read.
    device.write_file(kSettingsFile, hand_edited("zoom_scale", "zoom_scale fast"));
    EXPECT_FALSE(settings.read());
    EXPECT_EQ(settings.zoom_scale, 2.5);
}

// For UTF-16 big-endian, UTF-16 without its mark and 8-bit text that holds a NUL, read fails.
// write is then refused even after a change, and the bytes stay as written.
TEST_F(KeyboardSettingsTest, FileNotUnderstoodIsNeverRewritten) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"UTF-16 big-endian", utf16_big_endian_file(hand_edited())},
        {"UTF-16 without its mark", utf16_file_without_mark(hand_edited())},
        {"8-bit with a NUL", "zoom_scale 3.5\n" + std::string(1, '\0') + "\n"},
    };
    for (const Case& c : cases) {
        device.write_file(kSettingsFile, c.bytes);
        KeyboardSettings settings;
        EXPECT_FALSE(settings.read()) << c.name;
        settings.smart_zoom = !settings.smart_zoom;
        EXPECT_FALSE(settings.write()) << c.name;
        EXPECT_EQ(device.read_file(kSettingsFile), c.bytes) << c.name;
    }

    // Once the file reads again, writing works again.
    device.write_file(kSettingsFile, hand_edited());
    // The object is built over a good file, then reads a bad one and then a good one. write
    // succeeds again once the last read has succeeded.
    KeyboardSettings settings;
    device.write_file(kSettingsFile, utf16_file_without_mark(hand_edited()));
    EXPECT_FALSE(settings.read());
    device.write_file(kSettingsFile, hand_edited());
    EXPECT_TRUE(settings.read());
    EXPECT_TRUE(settings.write());
}

// With a fifo at the file's path, write fails and lstat still finds a fifo there.
TEST_F(KeyboardSettingsTest, SettingsThatAreNotARegularFileAreLeftAlone) {
    const std::filesystem::path path = device.host(kSettingsFile);
    make_fifo(path);
    KeyboardSettings settings;
    EXPECT_FALSE(settings.write());
    struct stat info;
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Construction creates the missing file with mode 0600, and a later write keeps that mode.
TEST_F(KeyboardSettingsTest, FileIsPrivateToTheUser) {
    KeyboardSettings settings;
    EXPECT_EQ(file_mode(device, kSettingsFile), 0600);
    settings.smart_zoom = false;
    ASSERT_TRUE(settings.write());
    EXPECT_EQ(file_mode(device, kSettingsFile), 0600);
}

// Without the Magniva folder, write fails, no folder is created and zoom_scale keeps its default
// of 2.0.
TEST(KeyboardSettingsFolder, MissingFolderWritesNothing) {
    TempDevice device;
    KeyboardSettings settings;
    EXPECT_FALSE(settings.write());
    EXPECT_FALSE(std::filesystem::exists(device.host(kMagnivaFolder)));
    EXPECT_EQ(settings.zoom_scale, 2.0);
}

// The enum's values follow the table's order, checked through &c - cases, so simple is 0 and
// i_zoom is 3. Names match only in their exact case, and a failed lookup leaves its output as it
// was.
TEST(BoardStyleNames, NamesAndValuesMatch) {
    struct Case {
        const char* name;
        WStringView text;
        BoardStyle style;
    };
    const Case cases[] = {
        {"simple", u"simple", BoardStyle::simple},
        {"flat_zoom", u"flat_zoom", BoardStyle::flat_zoom},
        {"glass_zoom", u"glass_zoom", BoardStyle::glass_zoom},
        {"i_zoom", u"i_zoom", BoardStyle::i_zoom},
    };
    for (const Case& c : cases) {
        // The output starts at i_zoom, so a lookup that did not assign would fail the first three
        // cases.
        BoardStyle style = BoardStyle::i_zoom;
        EXPECT_TRUE(board_style_from_name(c.text, style)) << c.name;
        EXPECT_EQ(style, c.style) << c.name;
        EXPECT_EQ(board_style_name(c.style), c.text) << c.name;
        EXPECT_EQ(static_cast<int>(c.style), static_cast<int>(&c - cases)) << c.name;
    }
    BoardStyle untouched = BoardStyle::flat_zoom;
    EXPECT_FALSE(board_style_from_name(u"Glass_Zoom", untouched));
    EXPECT_EQ(untouched, BoardStyle::flat_zoom);
}

}  // namespace

}  // namespace magniva
