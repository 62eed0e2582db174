/*
 * Tests a device made by the device tool's init, which runs in a subprocess in the constructor.
 * They check that every start-menu shortcut resolves to an existing file, that both shortcut
 * encodings occur, that built-in programs start through their shortcuts, and that the organiser
 * records its view. Favourites and the one .adr file are checked against the form the tests
 * expect. files walks a host folder for an extension, and journal_has polls because started
 * programs write their lines later.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "shell/launch/ProgramLaunch.h"
#include "shell/launch/Shortcuts.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"

namespace panemo {

namespace fs = std::filesystem;

namespace {

// A device made by the device tool's init, as a user has it.
class StartMenuTest : public ::testing::Test {
protected:
    StartMenuTest() {
        const auto result =
            run_subprocess({OSTREL_DEVICE_TOOL, "--device", device_.root().string(), "init"});
        // A failed init is reported with the tool's output, and the test still goes on to its own
        // checks.
        EXPECT_EQ(result.status, 0) << result.out;
    }

    // The files below a device folder with an extension, as host paths.
    std::vector<fs::path> files(const std::string& folder, const std::string& extension) const {
        std::vector<fs::path> found;
        // The walk is recursive, so shortcuts in subfolders such as Programs are found too. The
        // extension is compared with its dot, and the comparison is case-sensitive.
        for (const auto& entry : fs::recursive_directory_iterator(device_.host(folder))) {
            if (entry.path().extension() == extension) {
                found.push_back(entry.path());
            }
        }
        return found;
    }

    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Started programs write their lines a moment later.
    bool journal_has(const std::string& text) const {
        // The loop polls up to 500 times at 10 ms, rereading the whole journal each time; the
        // final search decides, so a line that arrives on the last read still counts.
        for (int i = 0; i < 500 && journal().find(text) == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return journal().find(text) != std::string::npos;
    }

    std::string journal() const {
        std::ifstream in(device_.root() / "journal.log");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    TempDevice device_;
};

}  // namespace

TEST_F(StartMenuTest, EveryShortcutLeadsToAProgramOfTheDevice) {
    const std::vector<fs::path> shortcuts = files("Windows/Start Menu", ".lnk");
    ASSERT_GE(shortcuts.size(), 10u);
    int utf16 = 0;
    std::vector<WString> kinds;
    for (const fs::path& file : shortcuts) {
        SCOPED_TRACE(file.string());
        // The host path is mapped back to a device path, and the result is dereferenced directly
        // because every file found lies under the device.
        const WString shortcut = *platform::Device::current().device_path(file);
        const WString target = resolve_shortcut(shortcut);
        EXPECT_FALSE(target.empty());
        EXPECT_TRUE(FileInfo(target).exists());
        // Every file that begins with the FF FE mark counts as UTF-16.
        utf16 += bytes(file).starts_with("\xFF\xFE");
        WString kind = to_lower(file_title(target));
        program_alias(kind, shortcut);
        kinds.push_back(kind);
    }
    // Both encodings a phone has, and the organiser's views by their aliases.
    EXPECT_GT(utf16, 0);
    // At least one shortcut, but not every shortcut, must be UTF-16, so both encodings are in use.
    EXPECT_LT(utf16, static_cast<int>(shortcuts.size()));
    for (const char16_t* kind : {u"contacts", u"calendar", u"tasks", u"calc", u"ie", u"camera"}) {
        EXPECT_NE(std::find(kinds.begin(), kinds.end(), kind), kinds.end())
            << platform::utf16_to_utf8(kind);
    }
}

TEST_F(StartMenuTest, ShortcutsOfBothEncodingsStartTheirBuiltInPrograms) {
    // Notes is 8-bit, Pictures UTF-16.
    const struct {
        const char16_t* shortcut;
        std::string program;
    } cases[] = {{u"%programs%\\Notes.lnk", "notes"}, {u"%programs%\\Pictures.lnk", "pimg"}};
    for (const auto& c : cases) {
        const std::string& program = c.program;
        SCOPED_TRACE(program);
        ASSERT_TRUE(run_program(c.shortcut, u""));
        // Each program writes its own name, and the shell writes a start line that ends right
        // after ".exe", since no parameters were passed.
        EXPECT_TRUE(journal_has(" " + program + "\n")) << journal();
        EXPECT_TRUE(journal_has(" start \\Windows\\" + program + ".exe\n")) << journal();
    }
}

TEST_F(StartMenuTest, TheOrganiserRecordsTheViewItIsStartedWith) {
    // The view is given directly as parameters to the program path, with no alias, and the
    // organiser must record it unchanged.
    ASSERT_TRUE(run_program(u"%windows%/poutlook.exe", u"calendar -d 20261214"));
    EXPECT_TRUE(journal_has(" poutlook calendar -d 20261214\n")) << journal();
}

TEST_F(StartMenuTest, FavouritesAreWrittenAsThePhoneWritesThem) {
    const std::vector<fs::path> favorites = files("Windows/Favorites", ".url");
    ASSERT_FALSE(favorites.empty());
    for (const fs::path& favorite : favorites) {
        const std::string text = bytes(favorite);
        // Each favourite must open with the InternetShortcut section and a URL=http line, use CR
        // LF line ends, and end with CR LF.
        EXPECT_TRUE(text.starts_with("[InternetShortcut]\r\nURL=http")) << text;
        EXPECT_TRUE(text.ends_with("\r\n")) << text;
    }
    // Exactly one .adr file must exist anywhere below Application Data.
    EXPECT_EQ(files("Application Data", ".adr").size(), 1u);
}

}  // namespace panemo
