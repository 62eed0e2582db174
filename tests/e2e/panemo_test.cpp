// Panemo end to end: the home screen installed in a fresh device with the
// other programs, `ostrel-device` as the outside world and input scripts as
// the user, checked through the journal, the registry, the lock queue, the
// page file and the frames. Held shots (tests/support/HeldFrames) stop the
// program at a known step while the outside world acts.

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/PanemoDevice.h"

namespace {

using namespace panemo_e2e;

constexpr const char* kXvfb = "/usr/bin/Xvfb";

// Where things lie on the default 480 x 640 screen in the default skin: the
// cells of the default first page (plus, phone, sms, task; email, battery,
// ...), the lock screen's knob and the end it is dragged to.
constexpr const char* kTapSms = "tap 300 65\n";
// The plus icon's menu, its Options row, the Skin row there and the light
// skin ("Day") in that level.
constexpr const char* kChooseLightSkin =
    "tap 60 65\nwait 1000\ntap 240 391\nwait 1000\ntap 240 409\nwait 1000\ntap 240 349\n";
constexpr int kPlusCell[4] = {0, 0, 120, 150};
constexpr int kSmsCell[4] = {240, 0, 360, 150};
constexpr int kBatteryCell[4] = {120, 150, 240, 300};
constexpr const char* kDragKnob = "drag 92 540 470 540 600\n";
// The tour's run button, under its list.
constexpr const char* kTapTourRun = "tap 240 585\n";
// The SMS icon held still until edit mode lifts it, dragged to the
// battery's cell and let go there.
constexpr const char* kDragSmsToBatteryCell =
    "press 300 65\nwait 700\nmove 290 80\nwait 100\nmove 240 150\nwait 100\n"
    "move 180 225\nwait 300\nrelease 180 225\n";

class Panemo : public panemo_e2e::PanemoDevice {};

// A file of the host whole, also one of /proc that tells no size.
std::string read_host_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(Panemo, AFirstStartTakesOnlyItsCommandWords) {
    for (const char* word : {"RUN", "", "lockup", "Run"}) {
        const auto run = run_subprocess({OSTREL_PANEMO, word},
                                        scripted("wait 500\n" + shot("shown.bmp")), 30000, true);
        EXPECT_EQ(run.status, 0) << word;
        EXPECT_TRUE(has(run.out, "Panemo: Please run links\n")) << word << ": " << run.out;
        EXPECT_FALSE(fs::exists(device.root() / "shown.bmp")) << word;
    }
    EXPECT_TRUE(has(reg(kPanemoKey, "FirstScreen"), "no value")) << "nothing was started";
}

// The phone's start-up starts the shell "runsplash" through the launcher: the
// first time with the gestures tour, whose run button brings the home screen
// with its icons to the front; the tour is then marked as shown and the
// next start shows the home screen at once.
TEST_F(Panemo, TheStartUpStartsTheShellWithTheTourOnce) {
    struct Start {
        std::string script;
        const char* last_shot;
    };
    const Start starts[] = {
        {"wait 1500\n" + shot("tour.bmp") + kTapTourRun + "wait 1000\n" + shot("first.bmp"),
         "first.bmp"},
        {"wait 1500\n" + shot("second.bmp"), "second.bmp"},
    };
    for (const Start& start : starts) {
        const auto started = tool({"start"}, scripted(start.script));
        ASSERT_EQ(started.status, 0) << started.out;
        EXPECT_TRUE(eventually([&] { return fs::exists(device.root() / start.last_shot); }))
            << start.last_shot;
        // The next start is a first instance again: this one has ended.
        EXPECT_TRUE(eventually([] { return !window_of(u"HideraClass_Panemo"); }));
        EXPECT_EQ(reg(kPanemoKey, "FirstScreen"), "dword:0") << start.last_shot;
    }
    EXPECT_TRUE(has(journal(), "start \\Program Files\\Ostrel\\Panemo\\Panemo.exe runsplash"))
        << journal();
    const auto tour = frame("tour.bmp");
    const auto first = frame("first.bmp");
    const auto second = frame("second.bmp");
    ASSERT_TRUE(tour && first && second);
    for (const int* cell : {kPlusCell, kSmsCell}) {
        EXPECT_GT(differing_pixels(*tour, *first, cell), 1000) << "the tour stood in front";
        EXPECT_EQ(differing_pixels(*first, *second, cell), 0) << "the home screen in both";
    }
}

// The shell in a real SDL window on a virtual X server draws what it draws
// headless, pixel for pixel.
TEST_F(Panemo, RunsInARealSdlWindow) {
    if (!fs::exists(kXvfb)) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const std::string display = ":" + std::to_string(150 + (getpid() + 25) % 100);
    Subprocess server({kXvfb, display, "-screen", "0", "640x800x24", "-nolisten", "tcp"});
    ASSERT_TRUE(eventually([&] { return fs::exists("/tmp/.X11-unix/X" + display.substr(1)); }));
    auto play = [&](const char* backend, const std::string& name) {
        std::vector<std::string> extra = scripted("wait 2000\n" + shot(name) + "quit\n");
        extra.push_back("DISPLAY=" + display);
        extra.push_back(std::string("OSTREL_DISPLAY=") + backend);
        return run_subprocess({OSTREL_PANEMO, "run"}, extra, 60000, true);
    };
    // The home screen shows the time: the pair is taken again when a minute
    // turned between the two shots.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto minute = [] { return std::time(nullptr) / 60; };
        const auto before = minute();
        const auto window_run = play("sdl", "window.bmp");
        ASSERT_EQ(window_run.status, 0) << window_run.out;
        ASSERT_EQ(play("headless", "headless.bmp").status, 0);
        if (minute() == before) {
            break;
        }
    }
    const auto window = frame("window.bmp");
    const auto headless = frame("headless.bmp");
    ASSERT_TRUE(window && headless);
    ASSERT_EQ(window->width, headless->width);
    ASSERT_EQ(window->height, headless->height);
    const int whole[4] = {0, 0, window->width, window->height};
    EXPECT_EQ(differing_pixels(*window, *headless, whole), 0);
}

// A tap on the SMS icon starts Pellow through the launcher, as a user's would:
// with the device, its entry and the display choice, but not the shell's
// input script, so it does not replay the shell's input and runs on after
// the shell has ended.
TEST_F(Panemo, TappingTheSmsIconStartsPellow) {
    PellowGuard guard;
    Subprocess shell(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + std::string(kTapSms) + "wait 1500\n" + hold("tapped") + "quit\n"),
        true);
    ASSERT_TRUE(shell.started());
    ASSERT_TRUE(frame_at("tapped"));
    EXPECT_TRUE(eventually([&] {
        return has(journal(), "start \\Program Files\\Ostrel\\Pellow\\Pellow.exe");
    })) << journal();
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();
    std::optional<platform::WindowEntry> pellow;
    ASSERT_TRUE(eventually([&] {
        pellow = find_window_of(u"HideraClass_Pellow");
        return pellow.has_value();
    }));
    // The variables of its start, each between two zero bytes.
    const std::string nul(1, '\0');
    const std::string environment =
        nul + read_host_file("/proc/" + std::to_string(pellow->pid) + "/environ");
    for (const std::string& variable :
         {"OSTREL_DEVICE=" + device.root().string(),
          std::string("OSTREL_APP=\\Program Files\\Ostrel\\Pellow\\Pellow.exe"),
          std::string("OSTREL_DISPLAY=headless")}) {
        EXPECT_TRUE(has(environment, nul + variable + nul)) << variable;
    }
    EXPECT_FALSE(has(environment, nul + "OSTREL_SCRIPT=")) << "the shell's script is its own";
}

// The outside world changes the phone's state while the shell runs: the
// icon that shows it changes within one status tick.
TEST_F(Panemo, TheStatusIconsFollowThePhoneWithinOneStatusTick) {
    struct Case {
        const char* name;
        std::vector<std::string> change;
        const int* cell;
    };
    const Case cases[] = {
        {"sms", {"sms", "receive", "--from", "+15550101", "--text", "Hello"}, kSmsCell},
        {"battery", {"state", "set", "battery", "15"}, kBatteryCell},
    };
    for (const Case& c : cases) {
        const std::string before = std::string(c.name) + "_before";
        const std::string after = std::string(c.name) + "_after";
        // The change comes while the shell stands at the second hold: on
        // virtual time it would otherwise run past the tick at once.
        const std::string held = std::string(c.name) + "_held";
        Subprocess shell(
            {OSTREL_PANEMO, "run"},
            scripted("wait 2000\n" + hold(before) + hold(held) + "wait 10000\n" + hold(after)),
            true);
        ASSERT_TRUE(shell.started());
        const auto first = frame_at(before);
        ASSERT_TRUE(first) << c.name;
        const auto changed = tool(c.change);
        ASSERT_EQ(changed.status, 0) << changed.out;
        ASSERT_TRUE(frame_at(held));
        const auto second = frame_at(after);
        ASSERT_TRUE(second) << c.name;
        EXPECT_GT(differing_pixels(*first, *second, c.cell), 20) << c.name;
        EXPECT_EQ(differing_pixels(*first, *second, kPlusCell), 0) << c.name;
        EXPECT_EQ(shell.wait(30000), 0) << c.name;
    }
}

// A new phone's first edit mode shows the hint over the pages; its button
// closes it, and the next edit mode goes without it.
TEST_F(Panemo, ANewPhoneShowsTheEditModeHintOnce) {
    ASSERT_EQ(reg(kPanemoKey, "First"), "dword:1") << "a new phone has its hint to show";
    // Held still until edit mode, let go, then the hint's button; once more
    // after the back key has left edit mode.
    const std::string hold_sms = "press 300 65\nwait 700\nrelease 300 65\nwait 500\n";
    const auto run = run_subprocess(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + shot("home.bmp") + hold_sms + shot("hint.bmp") +
                 "tap 240 487\nwait 500\n" + shot("dismissed.bmp") + "key Backspace\nwait 500\n" +
                 hold_sms + shot("again.bmp") + "quit\n"),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(reg(kPanemoKey, "First"), "dword:0") << "shown once";
    const auto home = frame("home.bmp");
    const auto hint = frame("hint.bmp");
    const auto dismissed = frame("dismissed.bmp");
    const auto again = frame("again.bmp");
    ASSERT_TRUE(home && hint && dismissed && again);
    // The middle of the page: icons and labels, or the hint's text.
    constexpr int kMiddle[4] = {60, 170, 420, 390};
    EXPECT_GT(differing_pixels(*home, *hint, kMiddle), 20000) << "the hint covers the page";
    EXPECT_GT(differing_pixels(*hint, *dismissed, kMiddle), 20000) << "its button closed it";
    EXPECT_GT(differing_pixels(*hint, *again, kMiddle), 20000) << "not shown a second time";
}

// Holding the SMS icon still opens edit mode and lifts it; dragged to the
// battery's cell and let go, it stays there once the back key has left edit
// mode: in the page file and on the next start's home screen.
TEST_F(Panemo, AnIconDraggedInEditModeKeepsItsPlaceAfterARestart) {
    // A phone whose edit-mode hint was seen before.
    ASSERT_EQ(tool({"reg", "set", kPanemoKey, "First", "dword:0"}).status, 0);
    const auto edited = run_subprocess(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + shot("before.bmp") + kDragSmsToBatteryCell + "wait 1000\n" +
                 "key Backspace\nwait 1000\n" + shot("moved.bmp") + "quit\n"),
        60000, true);
    ASSERT_EQ(edited.status, 0) << edited.out;
    const auto pages = kinds_by_page(device.read_file(kPageFile));
    ASSERT_FALSE(pages.empty()) << "the page file reads whole";
    const std::vector<std::string> expected = {"plus",    "phone", "task",   "email",
                                               "battery", "sms",   "profile"};
    ASSERT_GE(pages[0].size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(pages[0].begin(), pages[0].begin() + 7), expected);
    int sms_icons = 0;
    for (const auto& page : pages) {
        sms_icons += static_cast<int>(std::count(page.begin(), page.end(), "sms"));
    }
    EXPECT_EQ(sms_icons, 1);

    const auto again =
        run_subprocess({OSTREL_PANEMO, "run"},
                       scripted("wait 2000\n" + shot("again.bmp") + "quit\n"), 60000, true);
    ASSERT_EQ(again.status, 0) << again.out;
    const auto before = frame("before.bmp");
    const auto moved = frame("moved.bmp");
    const auto restarted = frame("again.bmp");
    ASSERT_TRUE(before && moved && restarted);
    for (const int* cell : {kSmsCell, kBatteryCell}) {
        EXPECT_GT(differing_pixels(*before, *restarted, cell), 1000) << "the icons moved";
        EXPECT_EQ(differing_pixels(*moved, *restarted, cell), 0) << "and stayed";
    }
}

// "lock" handed to the running shell engages the lock screen; dragging the
// knob to the right end releases it. The lock queue's reader hears both.
TEST_F(Panemo, ASecondStartLocksAndTheKnobUnlocks) {
    Subprocess watch({OSTREL_DEVICE_TOOL, "lock", "watch"}, env());
    ASSERT_TRUE(watch.started());
    Subprocess shell({OSTREL_PANEMO, "run"},
                     scripted("wait 2000\n" + hold("home") + hold("held") + "wait 1000\n" +
                              hold("locked") + kDragKnob + "wait 1000\n" + hold("unlocked")),
                     true);
    ASSERT_TRUE(shell.started());
    const auto home = frame_at("home");
    ASSERT_TRUE(home);
    // The shell stands at "held" while the second start hands "lock" over;
    // the hand-over waits a few seconds for an answer, then leaves the word
    // queued for the shell.
    const auto second = run_subprocess({OSTREL_PANEMO, "lock"}, env(), 30000, true);
    EXPECT_EQ(second.status, 0) << second.out;
    ASSERT_TRUE(frame_at("held"));
    const auto locked = frame_at("locked");
    const auto unlocked = frame_at("unlocked");
    ASSERT_TRUE(locked && unlocked);
    EXPECT_EQ(shell.wait(30000), 0) << shell.output();
    const int whole[4] = {0, 0, home->width, home->height};
    EXPECT_GT(differing_pixels(*home, *locked, whole), home->width * home->height / 4);
    EXPECT_LT(differing_pixels(*home, *unlocked, whole), home->width * home->height / 20);
    EXPECT_TRUE(eventually([&] { return watch.output() == "16\n17\n"; })) << watch.output();
}

// Choosing the light skin from the menu reloads the home screen in it (3 x 3
// pages) and tells the weather program of the choice.
TEST_F(Panemo, ASkinChosenFromTheMenuReloadsTheScreens) {
    const auto run = run_subprocess(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + shot("night.bmp") + kChooseLightSkin + "wait 3000\n" +
                 shot("day.bmp") + "tap 80 80\nwait 1000\n" + shot("day_menu.bmp") + "quit\n"),
        60000, true);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(reg(kPanemoKey, "Skin"), "light");
    EXPECT_EQ(reg("HKEY_CURRENT_USER\\Software\\Ostrel\\Weather", "Skin"), "light");
    const auto night = frame("night.bmp");
    const auto day = frame("day.bmp");
    const auto day_menu = frame("day_menu.bmp");
    ASSERT_TRUE(night && day && day_menu);
    const int whole[4] = {0, 0, night->width, night->height};
    EXPECT_GT(differing_pixels(*night, *day, whole), night->width * night->height / 2);
    EXPECT_GT(differing_pixels(*day, *day_menu, whole), night->width * night->height / 4)
        << "the plus menu opens in the new skin";
}
