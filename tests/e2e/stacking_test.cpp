// The window in front stays in front while the phone turns: programs side
// by side in real windows on a screen without a window manager, turned back
// and forth many times. After each turn the host window of the program that
// the device's record names in front is the topmost one and has the input
// focus, and a minimised window stays off the screen.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "tests/e2e/PanemoDevice.h"
#include "tests/support/XvfbScreen.h"

namespace {

using namespace panemo_e2e;

// The log lines after which each program is loaded and in front. Magniva's
// start is awaited by its window alone: shown and named in front.
constexpr const char* kPanemoLoaded = "to front1";
constexpr const char* kPellowLoaded = "start time2:";
constexpr const char* kMagnivaLoaded = "";
// Pellow's Menu button and its menu's Minimise row, upright; the script's end would
// end the program.
constexpr const char* kPellowMinimises =
    "wait 1500\ntap 388 588\nwait 800\ntap 298 161\nwait 600000\n";

class Stacking : public PanemoDevice {
protected:
    void SetUp() override {
        PanemoDevice::SetUp();
        if (!x_.running()) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        // The programs' logs tell when each has loaded.
        ASSERT_EQ(
            tool({"reg", "set", "HKEY_CURRENT_USER\\Software\\Ostrel", "Log", "dword:1"}).status,
            0);
    }
    void TearDown() override {
        // Each ends on SIGTERM as when its window is closed.
        for (auto& program : programs_) {
            program->send_signal(SIGTERM);
            EXPECT_EQ(program->wait(30000), 0) << program->output();
        }
        EXPECT_EQ(tool({"state", "set", "orientation", "0"}).status, 0);
    }

    // Starts a program in a real window and waits until it has loaded (its
    // log says `loaded`, the line after which it comes to the front by
    // itself) and, unless it plays a script, the record names its window in
    // front.
    void start(std::vector<std::string> argv, const std::string& title, const std::string& loaded,
               const std::string& script = {}) {
        programs_.push_back(std::make_unique<Subprocess>(argv, in_window(script, title), true));
        ASSERT_TRUE(eventually(
            [&] {
                return logged(title, loaded) &&
                       (!script.empty() || (x_.shows(title) && front() == title));
            },
            60000))
            << programs_.back()->output();
    }
    // Whether the program's log (UTF-16 text) has that ASCII line.
    bool logged(const std::string& program, const std::string& line) const {
        std::string units;
        for (const char c : line) {
            units += c;
            units += '\0';
        }
        return has(device.read_file("Temp/" + program + ".exe.txt"), units);
    }
    // The environment of a program in a real window on the test's screen.
    std::vector<std::string> in_window(const std::string& script, const std::string& title) {
        std::vector<std::string> env = script.empty() ? this->env() : scripted(script, title);
        for (std::string& variable : env) {
            if (variable.starts_with("OSTREL_DISPLAY=")) {
                variable = "OSTREL_DISPLAY=sdl";
            }
        }
        env.push_back(x_.env());
        return env;
    }

    static std::string front() {
        const auto window = platform::foreground_window();
        return window ? platform::utf16_to_utf8(window->title) : std::string();
    }

    // Turns the phone and waits until every program has drawn itself for
    // the turned screen, and the host has had a moment to restack what they
    // asked of it. Then the program named in front is on top, focused.
    // The focus is checked apart from the stack: where no window manager
    // runs, raising a window moves no focus, and a turn moves neither (this
    // host keeps both through a resize, so what a program does after a turn
    // to stay in front is not what fails here). It fails when the window in
    // front was raised without being given the focus: the home screen in
    // front again after the window over it minimised itself, which leaves
    // the focus on no window, is then on top and deaf to the keys.
    void turn_and_check(int degrees, const std::vector<std::string>& off_screen) {
        ASSERT_EQ(tool({"state", "set", "orientation", std::to_string(degrees)}).status, 0);
        const int width = degrees % 180 == 0 ? 480 : 640;
        const int height = degrees % 180 == 0 ? 640 : 480;
        ASSERT_TRUE(eventually(
            [&] {
                for (const auto& window : platform::enumerate_windows()) {
                    const auto frame = platform::read_presented_frame(window, 640, 640);
                    if (!frame || frame->width != width || frame->height != height) {
                        return false;
                    }
                }
                return true;
            },
            30000))
            << "every program turned to " << degrees;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const std::string named = front();
        const std::vector<std::string> stacking = x_.stacking();
        ASSERT_FALSE(stacking.empty());
        EXPECT_EQ(stacking.front(), named) << "on top after the turn to " << degrees;
        EXPECT_EQ(x_.focused(), named) << "focused after the turn to " << degrees;
        for (const std::string& title : off_screen) {
            EXPECT_FALSE(x_.shows(title)) << title << " stays minimised";
        }
    }

    void turn_many(int times, const std::vector<std::string>& off_screen = {}) {
        for (int i = 0; i < times && !HasFatalFailure(); ++i) {
            turn_and_check(i % 2 == 0 ? 90 : 0, off_screen);
        }
    }

    XvfbScreen x_;
    std::vector<std::unique_ptr<Subprocess>> programs_;
};

}  // namespace

TEST_F(Stacking, TwoProgramsKeepTheOneInFrontOnTopThroughTurns) {
    start({OSTREL_PANEMO, "run"}, "Panemo", kPanemoLoaded);
    start({OSTREL_PELLOW}, "Pellow", kPellowLoaded);
    turn_many(12);
    EXPECT_EQ(front(), "Pellow");
}

TEST_F(Stacking, ThreeProgramsKeepTheOneInFrontOnTopThroughTurns) {
    start({OSTREL_PANEMO, "run"}, "Panemo", kPanemoLoaded);
    start({OSTREL_PELLOW}, "Pellow", kPellowLoaded);
    start({OSTREL_MAGNIVA}, "Magniva", kMagnivaLoaded);
    turn_many(10);
    EXPECT_EQ(front(), "Magniva");
}

// Pellow minimises itself over the home screen: through the turns it stays
// hidden and the home screen on top. A second start brings it back, in
// front, and it stays there through more turns.
TEST_F(Stacking, AWindowMinimisedWhileThePhoneTurnsStaysOffTheScreen) {
    start({OSTREL_PANEMO, "run"}, "Panemo", kPanemoLoaded);
    start({OSTREL_PELLOW}, "Pellow", kPellowLoaded, kPellowMinimises);
    ASSERT_TRUE(eventually([&] { return front() == "Panemo" && !x_.shows("Pellow"); }, 30000));
    EXPECT_TRUE(eventually([&] { return x_.focused() == "Panemo"; }))
        << "the home screen in front again has the focus before any turn";
    turn_many(6, {"Pellow"});
    const auto second = run_subprocess({OSTREL_PELLOW}, in_window({}, {}), 30000, true);
    ASSERT_EQ(second.status, 0) << second.out;
    ASSERT_TRUE(eventually([&] { return front() == "Pellow" && x_.shows("Pellow"); }, 30000));
    turn_many(6);
}

// A message's alert over the home screen, in the window of the Pellow that
// the device started for it: it stays on top through the turns.
TEST_F(Stacking, AnAlertOverTheHomeScreenStaysOnTopThroughTurns) {
    // Pellow has run once: its notification is registered.
    ASSERT_EQ(run_subprocess({OSTREL_PELLOW}, scripted("wait 1500\n", "first.txt"), 60000).status,
              0);
    start({OSTREL_PANEMO, "run"}, "Panemo", kPanemoLoaded);
    PellowGuard alert;
    const auto received = tool({"sms", "receive", "--from", "+79161234567", "--text", "Turning"},
                               in_window({}, "Pellow"));
    ASSERT_EQ(received.status, 0) << received.out;
    ASSERT_TRUE(eventually([&] { return x_.shows("Pellow") && front() == "Pellow"; }, 60000));
    turn_many(12);
    EXPECT_EQ(front(), "Pellow");
}
