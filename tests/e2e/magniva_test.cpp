// Magniva end to end: the installed program in a fresh device, headless,
// driven by input scripts, checked through the files it writes, the
// registry and its frames.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/skin/SkinBuilder.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestFiles.h"

using namespace foundation;
using namespace skin;

namespace fs = std::filesystem;

namespace {

// The path is relative to the device root and ends in a slash, because file names are appended to
// it directly.
const std::string kFolder = "Program Files/Ostrel/Magniva/";
const std::string kStartupEntry = "Windows/StartUp/kq_select.exe";
constexpr const char16_t* kWindowClass = u"HideraClass_Magniva";

// Where the rows of the root menu lie on the default 480x640 screen; with two
// languages and two skins installed it shows every row.
constexpr int kRowX = 240;
// Each value is the row's index from the top, and root_row_y takes it as is, so the order must
// match the menu's.
enum RootRow { kLanguage, kLayouts, kSmartZoom, kDefaultKeyboard, kZoomTypes, kSkin, kAbout };
int root_row_y(int row) {
    // Row 0 lies at y 131 and each further row sits 60 pixels lower. For example, kSkin (5) gives
    // 131 + 300 = 431 and kAbout (6) gives 491.
    return 131 + 60 * row;
}
// This is the Close button under the rows. CancellingTheMenuEndsTheProgram taps the same point,
// written out as "tap 240 566".
constexpr int kCloseY = 566;

std::string tap_root(int row) {
    // The 800 ms wait gives the tapped level time to come up before the next step of the script.
    return "tap " + std::to_string(kRowX) + " " + std::to_string(root_row_y(row)) + "\nwait 800\n";
}
// Chooses the row of a level with the keys: the first Down lights the top
// row, each further one moves one row down once the glide has landed.
std::string choose_with_keys(int row) {
    std::string script;
    // Since the first Down only lights the top row, row n needs n + 1 presses. For example, row 1
    // takes two Downs, 2000 ms of waiting, then Enter.
    for (int i = 0; i <= row; ++i) {
        script += "key Down\nwait 1000\n";
    }
    return script + "key Enter\nwait 800\n";
}

class Magniva : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test installs the build into its own fresh device, so every test starts from the
        // installed files and default settings.
        const auto installed = run_subprocess(
            {OSTREL_DEVICE_TOOL, "install", "--build", OSTREL_BUILD_DIR}, env(), 60000, true);
        ASSERT_EQ(installed.status, 0) << installed.out;
    }

    std::vector<std::string> env() const {
        // There is no script here, so a program started with this environment runs until something
        // else ends it.
        return {"OSTREL_DEVICE=" + device_.root().string(), "OSTREL_DISPLAY=headless"};
    }

    // Runs the program to its end with a script; its standard error is in out.
    SubprocessResult run(const std::string& script, const std::vector<std::string>& more = {}) {
        // The same file is rewritten on every run, so a later run never plays an earlier script.
        const fs::path file = device_.root() / "script.txt";
        std::ofstream(file) << script;
        std::vector<std::string> extra = env();
        extra.insert(extra.end(), more.begin(), more.end());
        extra.push_back("OSTREL_SCRIPT=" + file.string());
        return run_subprocess({OSTREL_MAGNIVA}, extra, 60000, true);
    }

    std::string shot(const std::string& name) const {
        // The shot is written into the device root, where frame() reads it back. A missing file
        // means the program had ended before the script reached that step.
        return "shot " + (device_.root() / name).string() + "\n";
    }
    std::unique_ptr<platform::Surface> frame(const std::string& name) const {
        return read_bmp_file(device_.root() / name);
    }

    // A keyboard file (UTF-16LE, ASCII content) as text.
    std::string keyboard_file(const std::string& name) const {
        // Skips the two-byte mark and keeps the low byte of each UTF-16LE unit, which is enough
        // for the ASCII content these files hold.
        const std::string bytes = device_.read_file(kFolder + name);
        std::string text;
        for (size_t i = 2; i < bytes.size(); i += 2) {
            text += bytes[i];
        }
        return text;
    }
    bool has_line(const std::string& name, const std::string& line) const {
        // The leading newline lets the first line match. The trailing one means a last line
        // without its newline never matches.
        return ("\n" + keyboard_file(name)).find("\n" + line + "\n") != std::string::npos;
    }

    WString registry_choice(const char16_t* name) const {
        WString value;
        // The result of the read is not checked; value starts empty.
        registry_read_string(u"HKEY_CURRENT_USER\\Software\\Ostrel\\Magniva", name, value);
        return value;
    }

    // Each test gets its own device, so files, registry and run folder are not shared between
    // tests.
    TempDevice device_;
};

// How many pixels two frames of one size differ in.
int differing_pixel_count(const platform::Surface& a, const platform::Surface& b) {
    // The pixel count is taken over a's size; b is indexed with the same rows and columns.
    int count = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            count += a.row(y)[x] != b.row(y)[x];
        }
    }
    return count;
}

}  // namespace

TEST_F(Magniva, GlassZoomIsWrittenAndTheRootMenuComesBack) {
    const auto result = run("wait 800\n" + shot("start.bmp") + tap_root(kZoomTypes) +
                            shot("level.bmp") + choose_with_keys(1) + shot("back.bmp"));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(has_line("settings.txt", "board_style glass_zoom"))
        << keyboard_file("settings.txt");
    const auto start = frame("start.bmp");
    const auto level = frame("level.bmp");
    const auto back = frame("back.bmp");
    ASSERT_TRUE(start && level && back);
    // Opening the Zoom Types level must change the picture a great deal.
    EXPECT_GT(differing_pixel_count(*start, *level), 1000);
    // Zero differing pixels shows that the root menu came back exactly as it started.
    EXPECT_EQ(differing_pixel_count(*start, *back), 0);
}

TEST_F(Magniva, SmartZoomTogglesInTheFile) {
    // One tap flips Smart Zoom off from its installed state.
    ASSERT_EQ(run("wait 800\n" + shot("on.bmp") + tap_root(kSmartZoom) + shot("off.bmp")).status,
              0);
    EXPECT_TRUE(has_line("settings.txt", "smart_zoom false")) << keyboard_file("settings.txt");
    // The level stays; only the row's check mark goes.
    const auto on = frame("on.bmp");
    const auto off = frame("off.bmp");
    ASSERT_TRUE(on && off);
    // Above 50 but under 3000 pixels: enough for the check mark, too few for a change of level.
    EXPECT_GT(differing_pixel_count(*on, *off), 50);
    EXPECT_LT(differing_pixel_count(*on, *off), 3000);
    // A second run on the same device flips it back, showing the setting is read from the file.
    ASSERT_EQ(run("wait 800\n" + tap_root(kSmartZoom)).status, 0);
    EXPECT_TRUE(has_line("settings.txt", "smart_zoom true")) << keyboard_file("settings.txt");
}

TEST_F(Magniva, DefaultKeyboardCreatesAndRemovesTheStartUpEntryAtExit) {
    const std::string close = "tap " + std::to_string(kRowX) + " " + std::to_string(kCloseY) +
                              "\nwait 800\n" + shot("after_close.bmp");
    ASSERT_EQ(run("wait 800\n" + tap_root(kDefaultKeyboard) + close).status, 0);
    // No shot after Close shows that Close ended the program before the shot step.
    EXPECT_FALSE(fs::exists(device_.root() / "after_close.bmp")) << "Close ended the program";
    ASSERT_TRUE(fs::exists(device_.host(kStartupEntry)));
    // The entry must be a byte-for-byte copy of the program's kq_select.exe.
    EXPECT_EQ(device_.read_file(kStartupEntry), device_.read_file(kFolder + "kq_select.exe"));

    // Choosing the row again on a later run removes the entry at exit.
    ASSERT_EQ(run("wait 800\n" + tap_root(kDefaultKeyboard) + close).status, 0);
    EXPECT_FALSE(fs::exists(device_.host(kStartupEntry)));
}

TEST_F(Magniva, ChoosingALayoutAddsItAndChoosingItAgainRemovesIt) {
    // The file holds only the UTF-16LE byte-order mark, which is enough for German to be listed.
    device_.write_file(kFolder + "layouts/german.txt", std::string("\xFF\xFE", 2));
    // The level: English, German, Back.
    const std::string script = "wait 800\n" + tap_root(kLayouts) + choose_with_keys(1);
    ASSERT_EQ(run(script).status, 0);
    EXPECT_TRUE(has_line("layouts/layouts.ini", "layout_1=German"))
        << keyboard_file("layouts/layouts.ini");
    ASSERT_EQ(run(script).status, 0);
    // Choosing German again leaves only the English entry in the file.
    EXPECT_EQ(keyboard_file("layouts/layouts.ini"), "layout_0=english\n");
}

TEST_F(Magniva, SwitchingLanguageRedrawsTheMenuAndSwitchingSkinEndsTheProgram) {
    // The Language level lists English, German and Cancel.
    auto result = run("wait 800\n" + shot("english.bmp") + tap_root(kLanguage) +
                      choose_with_keys(1) + "wait 800\n" + shot("german.bmp"));
    ASSERT_EQ(result.status, 0) << result.out;
    // choose_with_keys(1) lands on German, the second row, and the choice is kept in the registry.
    EXPECT_EQ(registry_choice(u"Language"), u"German");
    const auto english = frame("english.bmp");
    const auto german = frame("german.bmp");
    ASSERT_TRUE(english && german);
    // German text must redraw at least 500 pixels of the menu.
    EXPECT_GT(differing_pixel_count(*english, *german), 500);

    // The Skin level lists dark, default (sorted by path) and Cancel; a new
    // skin ends the run.
    result = run("wait 800\n" + tap_root(kSkin) + choose_with_keys(0) + shot("after_skin.bmp"));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(registry_choice(u"Skin"), u"dark");
    EXPECT_FALSE(fs::exists(device_.root() / "after_skin.bmp"));

    // A third run starts with the dark skin now in the registry.
    ASSERT_EQ(run("wait 800\n" + shot("dark.bmp")).status, 0);
    const auto dark = frame("dark.bmp");
    ASSERT_TRUE(dark);
    // The new skin must change far more of the screen than the language did.
    EXPECT_GT(differing_pixel_count(*german, *dark), 20000);
}

TEST_F(Magniva, ChoosingTheSkinInUseKeepsTheProgramRunning) {
    // "Light" (default) is the skin start-up fell back to: nothing changes.
    const auto result =
        run("wait 800\n" + tap_root(kSkin) + choose_with_keys(1) + shot("after.bmp"));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(fs::exists(device_.root() / "after.bmp"));
    // Choosing the skin already in use writes no registry value, so the value stays empty.
    EXPECT_EQ(registry_choice(u"Skin"), u"");
}

TEST_F(Magniva, CancellingTheMenuEndsTheProgram) {
    for (const std::string cancel : {"key Backspace\n", "tap 240 566\n"}) {
        // The earlier case's shot is removed so that its file cannot pass for this one.
        fs::remove(device_.root() / "after.bmp");
        const auto result = run("wait 800\n" + cancel + "wait 800\n" + shot("after.bmp"));
        EXPECT_EQ(result.status, 0) << cancel;
        EXPECT_FALSE(fs::exists(device_.root() / "after.bmp")) << cancel;
    }
}

TEST_F(Magniva, LeavingTheAboutScreenEndsTheProgram) {
    const auto result = run("wait 800\n" + tap_root(kAbout) + shot("about.bmp") +
                            "key Backspace\nwait 800\n" + shot("after.bmp"));
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(fs::exists(device_.root() / "about.bmp"));
    EXPECT_FALSE(fs::exists(device_.root() / "after.bmp"));
}

// The window system's libraries come with the SDL backend's module, which a
// headless start never loads.
TEST_F(Magniva, AHeadlessStartLoadsNoWindowSystem) {
    // LD_DEBUG=files makes the dynamic loader report each library it loads on standard error.
    const auto result = run("wait 100\n" + shot("start.bmp"), {"LD_DEBUG=files"});
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_TRUE(fs::exists(device_.root() / "start.bmp"));
    // libsqlite3 must appear, showing that the loader's report did reach the output.
    EXPECT_NE(result.out.find("libsqlite3"), std::string::npos) << result.out;
    for (const char* library : {"ostrel-display-sdl", "libSDL2", "libX11", "libwayland"}) {
        EXPECT_EQ(result.out.find(library), std::string::npos) << library;
    }
}

TEST_F(Magniva, MissingContentGivesItsMessageAndAFailedExit) {
    struct Case {
        const char* name;
        const char* removed;
        const char* message;
    };
    const Case cases[] = {
        {"no skin", "skins", "Magniva: No skins found, please reinstall Magniva.\n"},
        {"no language", "English.lng", "Magniva: No languages, please reinstall\n"},
    };
    // German.lng goes first, so removing English.lng leaves no language at all. The cases build on
    // each other: the second also runs without skins.
    fs::remove(device_.host(kFolder + "German.lng"));
    for (const Case& c : cases) {
        fs::remove_all(device_.host(kFolder + c.removed));
        const auto result = run("wait 800\n" + shot("shown.bmp"));
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.name << ": " << result.out;
        EXPECT_FALSE(fs::exists(device_.root() / "shown.bmp")) << c.name;
        // A failed start must not write the settings file.
        EXPECT_FALSE(fs::exists(device_.host(kFolder + "settings.txt"))) << c.name;
    }
}

// A program that cannot start says why and fails; the device's absence is
// not blamed on the install.
TEST_F(Magniva, AStartThatCannotRunFailsWithItsReason) {
    const std::string script = (device_.root() / "script.txt").string();
    // The script exists, so each case below fails only for its own reason.
    std::ofstream(script) << "wait 100\n";
    const std::string missing = (device_.root() / "elsewhere").string();
    struct Case {
        const char* name;
        std::string device;
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {"no device", missing, script, "the device is missing or unreadable: " + missing},
        {"bad input script", device_.root().string(), missing, "cannot be read"},
    };
    for (const Case& c : cases) {
        const auto result = run_subprocess(
            {OSTREL_MAGNIVA},
            {"OSTREL_DEVICE=" + c.device, "OSTREL_DISPLAY=headless", "OSTREL_SCRIPT=" + c.script},
            60000, true);
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << c.name << ": " << result.out;
        // Neither failure may be reported as the install's missing languages.
        EXPECT_EQ(result.out.find("No languages"), std::string::npos) << c.name;
    }
    // A run folder others may write to would let them hold the instance lock.
    const fs::path run = device_.root() / "run";
    fs::create_directories(run);
    // fs::perms::all makes the folder writable by everyone, which the start must refuse.
    fs::permissions(run, fs::perms::all);
    const auto shared = run_subprocess({OSTREL_MAGNIVA},
                                       {"OSTREL_DEVICE=" + device_.root().string(),
                                        "OSTREL_DISPLAY=headless", "OSTREL_SCRIPT=" + script},
                                       60000, true);
    // The permissions go back to owner-only right after the run, before the checks.
    fs::permissions(run, fs::perms::owner_all);
    EXPECT_EQ(shared.status, 1);
    EXPECT_NE(shared.out.find("run folder"), std::string::npos) << shared.out;
}

TEST_F(Magniva, ASkinWithoutItsMenuEndsInTheFatalReport) {
    fs::remove(device_.host(kFolder + "skins/bin/dark.skin"));
    // With dark removed and default replaced by a built skin that has no Menu section, start-up
    // can only pick that skin.
    device_.write_file(kFolder + "skins/bin/default.skin", SkinBuilder().build());
    const auto result = run("wait 800\n" + shot("shown.bmp"));
    EXPECT_NE(result.status, 0);
    EXPECT_NE(result.out.find("Gluck: the skin has no section \"Menu\" @ Magniva"),
              std::string::npos)
        << result.out;
    EXPECT_FALSE(fs::exists(device_.root() / "shown.bmp"));
}

TEST_F(Magniva, ASecondStartOnlyBringsTheFirstToTheFront) {
    Subprocess first({OSTREL_MAGNIVA}, env());
    ASSERT_TRUE(first.started());
    auto magniva_windows = [] {
        std::vector<platform::WindowEntry> found;
        for (const auto& window : platform::enumerate_windows()) {
            if (window.class_name == kWindowClass) {
                found.push_back(window);
            }
        }
        return found;
    };
    // Waits up to about ten seconds for the first window to be listed.
    for (int i = 0; i < 1000 && magniva_windows().empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(magniva_windows().size(), 1u);

    // The second start exits with 0 and leaves one Magniva window, the first one.
    const auto second = run_subprocess({OSTREL_MAGNIVA}, env(), 20000);
    EXPECT_EQ(second.status, 0);
    ASSERT_EQ(magniva_windows().size(), 1u);
    // wait(0) gives -1 while the process is still running.
    EXPECT_EQ(first.wait(0), -1) << "the first start is still running";

    // Closing the window ends the first program with status 0.
    ASSERT_TRUE(platform::send_close(magniva_windows().front()));
    EXPECT_EQ(first.wait(20000), 0);
}
