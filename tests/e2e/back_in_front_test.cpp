// The home screen back in front: the program on top of it closes, or what
// it started ends without a window of its own, and the home screen is the
// active one again without a tap: its clock and status icons go on, headless
// (the script's `deactivate` plays the host moving the focus to the window
// on top) and in real windows on a screen without a window manager.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/ipc/WindowClient.h"
#include "tests/e2e/PanemoDevice.h"
#include "tests/support/ChildProcesses.h"
#include "tests/support/XvfbScreen.h"

namespace {

using namespace panemo_e2e;

// The cells of the default first page on the 480 x 640 screen (plus, phone,
// sms, task; email, battery, sound, clock; ...).
constexpr int kPhoneIcon[4] = {120, 0, 240, 150};
constexpr int kEmailIcon[4] = {0, 150, 120, 300};
constexpr int kBatteryIcon[4] = {120, 150, 240, 300};
// The second and third rows but the clock, which the "Coming up" panel
// covers.
constexpr int kUnderComingUp[4] = {0, 150, 360, 450};
// The rows of the log's frame time in the top-left corner.
constexpr int kFrameTimeRows = 20;

class BackInFront : public PanemoDevice {
protected:
    bool set_battery(int percent) {
        return tool({"state", "set", "battery", std::to_string(percent)}).status == 0;
    }
    bool turn(int degrees) {
        return tool({"state", "set", "orientation", std::to_string(degrees)}).status == 0;
    }
    // The environment of a program in a real window on x's screen.
    static std::vector<std::string> in_window(XvfbScreen& x, std::vector<std::string> env) {
        for (std::string& variable : env) {
            if (variable.starts_with("OSTREL_DISPLAY=")) {
                variable = "OSTREL_DISPLAY=sdl";
            }
        }
        env.push_back(x.env());
        return env;
    }
    // The frame of a hold, once the program reached it, shows another
    // battery level than the home screen did.
    void expect_battery_changed(const platform::Surface& home, const std::string& name) {
        const auto after = frame_at(name);
        ASSERT_TRUE(after);
        EXPECT_GT(differing_pixels(home, *after, kBatteryIcon), 20) << "the new battery level";
    }
    static bool close_window(const std::u16string& class_name) {
        const auto window = find_window_of(class_name);
        return window && platform::send_close(*window);
    }
    // Panemo at home in a real window on x's screen, and Magniva over it,
    // clicked on its title: it takes the focus, and nothing else happens.
    // Null when one of them did not come up.
    std::pair<std::unique_ptr<Subprocess>, std::unique_ptr<Subprocess>> home_under_magniva(
        XvfbScreen& x) {
        auto panemo = std::make_unique<Subprocess>(
            std::vector<std::string>{OSTREL_PANEMO, "run"},
            in_window(x, scripted("wait 2000\n" + hold("home") + "wait 600000\n", "panemo.txt")),
            true);
        if (!frame_at("home")) {
            ADD_FAILURE() << panemo->output();
            return {};
        }
        auto magniva = std::make_unique<Subprocess>(
            std::vector<std::string>{OSTREL_MAGNIVA},
            in_window(x, scripted("wait 800\n" + hold("magniva") + "wait 600000\n", "magniva.txt")),
            true);
        if (!frame_at("magniva") || !eventually([&] { return x.shows("Magniva"); }) ||
            !x.click("Magniva", 240, 30)) {
            ADD_FAILURE() << magniva->output();
            return {};
        }
        return {std::move(panemo), std::move(magniva)};
    }
    // The home screen started on its side, for comparison.
    std::unique_ptr<platform::Surface> started_turned() {
        EXPECT_TRUE(turn(90));
        const auto run = run_subprocess(
            {OSTREL_PANEMO, "run"},
            scripted("wait 2000\n" + shot("reference.bmp") + "quit\n", "reference.txt"), 60000,
            true);
        EXPECT_EQ(run.status, 0) << run.out;
        EXPECT_TRUE(turn(0));
        return frame("reference.bmp");
    }
};

// Nearly every pixel below the log's line is the reference's: a clock's
// minute may turn over between the two.
testing::AssertionResult nearly(const platform::Surface* shown,
                                const platform::Surface& reference) {
    if (!shown || shown->width != reference.width || shown->height != reference.height) {
        return testing::AssertionFailure() << "another size";
    }
    const int below_log[4] = {0, kFrameTimeRows, reference.width, reference.height};
    const int differing = differing_pixels(*shown, reference, below_log);
    if (differing >= reference.width * reference.height / 50) {
        return testing::AssertionFailure() << differing << " pixels differ";
    }
    return testing::AssertionSuccess();
}

}  // namespace

// Magniva over the home screen takes the focus and closes: the home screen
// is in front and active again, and a change of the phone's state shows on
// it at the next status tick.
TEST_F(BackInFront, TheHomeScreenIsActiveAgainOnceTheProgramOnTopCloses) {
    Subprocess panemo(
        {OSTREL_PANEMO, "run"},
        scripted("wait 2000\n" + hold("home") + "deactivate\n" + hold("below") + "wait 300\n" +
                     hold("covered") + hold("gone") + "wait 6000\n" + hold("after") + "quit\n",
                 "panemo.txt"),
        true);
    const auto home = frame_at("home");
    ASSERT_TRUE(home) << panemo.output();
    Subprocess magniva(
        {OSTREL_MAGNIVA},
        scripted("wait 800\n" + hold("magniva") + hold("magniva_end") + "quit\n", "magniva.txt"),
        true);
    ASSERT_TRUE(frame_at("magniva")) << magniva.output();
    // The home screen sees Magniva in front, then Magniva closes.
    ASSERT_TRUE(frame_at("below"));
    ASSERT_TRUE(frame_at("covered"));
    ASSERT_TRUE(frame_at("magniva_end"));
    EXPECT_EQ(magniva.wait(30000), 0) << magniva.output();
    ASSERT_TRUE(set_battery(15));
    ASSERT_TRUE(frame_at("gone"));
    expect_battery_changed(*home, "after");
    EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
}

// A tapped icon whose program has no window here (a stand-in of the device)
// suspends the home screen as any start does. The frame it keeps shows the
// icon let go and the closed panel; once the stand-in has ended with no
// window in front, the home screen goes on, and a change of the phone's
// state shows at the next status tick.
TEST_F(BackInFront, AStartThatBringsNoWindowEndsTheHomeScreensRest) {
    struct Case {
        const char* name;
        std::string taps;
        const int* unchanged;  // as before the tap, once let go
        const char* started;
        int battery;
    };
    // A finger's tap: the pressed icon is drawn before it is let go.
    const Case cases[] = {
        {"Phone", "press 180 65\nwait 100\nrelease 180 65\n", kPhoneIcon,
         "start \\Windows\\cprog.exe", 15},
        {"E-mail", "press 60 225\nwait 100\nrelease 60 225\n", kEmailIcon,
         "start \\Windows\\tmail.exe", 60},
        // The calendar icon opens "Coming up"; its "Open the calendar"
        // closes it.
        {"the calendar", "tap 180 515\nwait 1500\ntap 240 565\n", kUnderComingUp,
         "start \\Windows\\poutlook.exe calendar", 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Subprocess panemo(
            {OSTREL_PANEMO, "run"},
            scripted("wait 2000\n" + hold("home") + c.taps + "wait 300\n" + hold("tapped") +
                     hold("ended") + "wait 6000\n" + hold("after") + "quit\n"),
            true);
        const auto home = frame_at("home");
        ASSERT_TRUE(home) << panemo.output();
        const auto tapped = frame_at("tapped");
        ASSERT_TRUE(tapped);
        EXPECT_EQ(differing_pixels(*home, *tapped, c.unchanged), 0) << "the frame it rests with";
        EXPECT_TRUE(eventually([&] { return has(journal(), c.started); })) << journal();
        // The start's end is told before the stand-in is reaped.
        EXPECT_TRUE(eventually([&] { return !has_child_processes(panemo.pid()); }));
        ASSERT_TRUE(set_battery(c.battery));
        ASSERT_TRUE(frame_at("ended"));
        expect_battery_changed(*home, "after");
        EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
    }
}

// In real windows on a screen without a window manager: Magniva over the
// home screen is clicked (it takes the focus) and closed. The home screen's
// window takes the focus back and shows a change of the phone's state
// without a tap.
TEST_F(BackInFront, TheHomeScreenInARealWindowIsActiveAgainOnceTheProgramOnTopCloses) {
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    auto [panemo, magniva] = home_under_magniva(x);
    ASSERT_TRUE(panemo && magniva);
    ASSERT_TRUE(close_window(u"HideraClass_Magniva"));
    EXPECT_EQ(magniva->wait(30000), 0) << magniva->output();
    std::unique_ptr<platform::Surface> before;
    ASSERT_TRUE(eventually([&] {
        before = x.window_pixels("Panemo");
        return before != nullptr;
    }));
    ASSERT_TRUE(set_battery(15));
    EXPECT_TRUE(eventually(
        [&] {
            const auto shown = x.window_pixels("Panemo");
            return shown && differing_pixels(*before, *shown, kBatteryIcon) > 20;
        },
        20000))
        << "the new battery level";
    EXPECT_TRUE(close_window(u"HideraClass_Panemo"));
    EXPECT_EQ(panemo->wait(30000), 0) << panemo->output();
}

// In real windows: the phone turns while Magniva is over the home screen,
// and Magniva closes. The home screen comes back laid out on its side, five
// across, as when it started turned.
TEST_F(BackInFront, TheHomeScreenTurnedBehindAnotherComesBackTurnedInARealWindow) {
    XvfbScreen x;
    if (!x.running()) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    const auto reference = started_turned();
    ASSERT_TRUE(reference);
    ASSERT_EQ(reference->width, 640);
    auto [panemo, magniva] = home_under_magniva(x);
    ASSERT_TRUE(panemo && magniva);
    ASSERT_TRUE(turn(90));
    ASSERT_TRUE(close_window(u"HideraClass_Magniva"));
    EXPECT_EQ(magniva->wait(30000), 0) << magniva->output();
    std::string seen;
    EXPECT_TRUE(eventually([&] {
        const auto shown = x.window_pixels("Panemo");
        const auto result = nearly(shown.get(), *reference);
        seen = result.message();
        return static_cast<bool>(result);
    })) << seen;
    EXPECT_TRUE(close_window(u"HideraClass_Panemo"));
    EXPECT_EQ(panemo->wait(30000), 0) << panemo->output();
    EXPECT_TRUE(turn(0));
}

// Headless: the home screen turned while it is inactive (the script's
// `deactivate`), or while Magniva covers it and then closes, is drawn turned
// and laid out for it at once: five across, as when it started turned.
TEST_F(BackInFront, TheHomeScreenTurnedWhileInactiveOrCoveredIsLaidOutTurned) {
    const auto reference = started_turned();
    ASSERT_TRUE(reference);
    for (const bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "covered" : "inactive");
        const std::string turned = covered ? "covered.bmp" : "inactive.bmp";
        Subprocess panemo({OSTREL_PANEMO, "run"},
                          scripted("wait 2000\n" + hold("home") + "deactivate\n" + hold("below") +
                                       "wait 300\n" + hold("turn") + "wait 300\n" + hold("gone") +
                                       "wait 50\n" + shot(turned) + "quit\n",
                                   "panemo.txt"),
                          true);
        ASSERT_TRUE(frame_at("home")) << panemo.output();
        std::unique_ptr<Subprocess> magniva;
        if (covered) {
            magniva = std::make_unique<Subprocess>(
                std::vector<std::string>{OSTREL_MAGNIVA},
                scripted("wait 800\n" + hold("magniva") + hold("magniva_end") + "quit\n",
                         "magniva.txt"),
                true);
            ASSERT_TRUE(frame_at("magniva")) << magniva->output();
        }
        ASSERT_TRUE(frame_at("below"));
        ASSERT_TRUE(turn(90));
        ASSERT_TRUE(frame_at("turn"));
        if (magniva) {
            ASSERT_TRUE(frame_at("magniva_end"));
            EXPECT_EQ(magniva->wait(30000), 0) << magniva->output();
        }
        ASSERT_TRUE(frame_at("gone"));
        EXPECT_EQ(panemo.wait(30000), 0) << panemo.output();
        const auto shown = frame(turned);
        EXPECT_TRUE(nearly(shown.get(), *reference));
        ASSERT_TRUE(turn(0));
    }
}
