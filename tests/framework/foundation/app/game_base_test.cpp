/*
 * Tests the game base's window-message handling inside a headless application fixture. Each test
 * posts or sends messages: command lines handed over from other instances, timers, pointer, key,
 * character, activation, display-change and notifier messages. It then checks what a
 * RecordingListener (set as the application's listener) and a RecordingForm (pushed as the base
 * modal form) recorded. Frame tests call game().frame directly, advancing the fixture's clock
 * between calls, and inspect ticks, dim levels and presented frames. The last few tests build
 * their own Application under a headless display variable, and they clear the clock and variables
 * after the application's block closes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "framework/foundation/input/KeyCode.h"
#include "framework/foundation/phone/PhoneServices.h"
#include "framework/foundation/program/SingleInstance.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/display/HostEvents.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/support/ProfileScope.h"

namespace foundation {

using namespace platform;

namespace {

// Records every listener callback in order. on_key answers with consume_keys, so a test decides
// whether the listener swallows a key before the form gets it.
class RecordingListener : public ApplicationListener {
public:
    void on_other_instance_started(const WString& command_line) override {
        commands.push_back(command_line);
    }
    bool on_key(const KeyEvent& event) override {
        keys.push_back(event);
        return consume_keys;
    }
    void on_activate() override { ++activations; }
    void on_deactivate() override { ++deactivations; }
    void on_resolution_changed() override { ++resolution_changes; }

    std::vector<WString> commands;
    std::vector<KeyEvent> keys;
    bool consume_keys{false};
    int activations{0};
    int deactivations{0};
    int resolution_changes{0};
};

// The constructor installs the listener and form for every test. The destructor clears the
// listener pointer before listener_ is destroyed, so the application is not left pointing at a
// dead member.
class GameBaseTest : public AppTest {
protected:
    GameBaseTest() {
        app().listener = &listener_;
        app().add_modal_form(&form_, false, false);
    }
    ~GameBaseTest() override { app().listener = nullptr; }

    bool hand_over(const std::vector<uint8_t>& bytes) {
        // The record points into bytes, so it is only valid while this call is running. A nonzero
        // reply from the window's handler counts as accepted.
        CopyData record{0, static_cast<uint32_t>(bytes.size()), bytes.data()};
        return queue().send(game().main_window(), WM_COPYDATA, 0,
                            reinterpret_cast<intptr_t>(&record)) != 0;
    }

    RecordingListener listener_;
    RecordingForm form_;
};

}  // namespace

// Two hand-overs are queued and delivered on drain. The listener gets them newest first: the empty
// line sent second arrives before "lock".
TEST_F(GameBaseTest, CommandLinesAreDeliveredLastFirst) {
    ASSERT_TRUE(hand_over(SingleInstance::command_line_bytes(u"lock")));
    ASSERT_TRUE(hand_over(SingleInstance::command_line_bytes(u"")));
    // Three bytes cannot hold whole 16-bit characters, so the handler refuses them.
    EXPECT_FALSE(hand_over({'a', 0, 'b'}));  // an odd byte count is no text
    drain();
    EXPECT_EQ(listener_.commands, (std::vector<WString>{u"", u"lock"}));
    post(WM_OTHER_INSTANCE);  // nothing pending: nothing happens
    EXPECT_EQ(listener_.commands.size(), 2u);
}

TEST_F(GameBaseTest, FrameTimerTicksOnlyWhenWindowedActiveAndAwake) {
    app().set_windowed(true);
    const uint32_t id = game().frame_timer_id();
    // Each case sets the activation state, optionally suspends, then posts one timer. Only the
    // frame timer, while active and awake, yields a tick.
    struct Case {
        const char* name;
        uintptr_t timer;
        bool inactive;
        bool suspended;
        size_t ticks;
    };
    const Case cases[] = {
        {"frame timer", id, false, false, 1},
        {"other timer", id + 1, false, false, 0},
        {"inactive", id, true, false, 0},
        {"suspended", id, false, true, 0},
    };
    for (const auto& c : cases) {
        post(WM_ACTIVATE, c.inactive ? WA_INACTIVE : WA_ACTIVE);
        if (c.suspended) {
            app().suspend();
            // The frames it owes until the application is at rest.
            for (int i = 0; i < 3; ++i) {
                post(WM_TIMER, id);
            }
        }
        // Cleared after the suspension's owed frames, so only the case's own timer is counted.
        form_.ticks.clear();
        post(WM_TIMER, c.timer);
        EXPECT_EQ(form_.ticks.size(), c.ticks) << c.name;
    }
    post(WM_ACTIVATE, WA_ACTIVE);
    // Once full screen, the frame timer no longer ticks the form even while active: timer-driven
    // frames belong to windowed mode.
    app().set_fullscreen(1);
    form_.ticks.clear();
    post(WM_TIMER, id);
    EXPECT_TRUE(form_.ticks.empty()) << "full screen";
}

TEST_F(GameBaseTest, PressReleaseAndCancelledRelease) {
    post(WM_LBUTTONDOWN, 1, make_point_lparam(10, 20));
    // The y of -3 must come back negative, so the lparam packing keeps the sign.
    post(WM_MOUSEMOVE, 1, make_point_lparam(12, -3));
    post(WM_LBUTTONUP, 0, make_point_lparam(30, 40));
    post(WM_LBUTTONDOWN, 1, make_point_lparam(5, 6));
    // The button is still down here, so losing capture produces a cancelled release for it.
    post(WM_CAPTURECHANGED);  // another window took the pointer
    ASSERT_EQ(form_.buttons.size(), 4u);
    EXPECT_TRUE(form_.buttons[0].pressed);
    EXPECT_EQ(form_.buttons[0].x, 10);
    EXPECT_EQ(form_.buttons[0].y, 20);
    EXPECT_EQ(form_.moves.at(0).y, -3);
    EXPECT_FALSE(form_.buttons[1].pressed);
    EXPECT_FALSE(form_.buttons[1].cancelled);
    EXPECT_EQ(form_.buttons[1].x, 30);
    EXPECT_TRUE(form_.buttons[2].pressed);
    EXPECT_TRUE(form_.buttons[3].cancelled);
    // A cancelled release carries -1000000 as both coordinates instead of a real position.
    EXPECT_EQ(form_.buttons[3].x, -1000000);
    EXPECT_EQ(form_.buttons[3].y, -1000000);
}

// A first press is marked first. A press with the repeat bit is not marked first, but a release
// with that bit still is. Hot keys map F1 to SoftLeft and F2 to SoftRight, and kHotKeyUpBit in the
// lparam makes a release. The listener sees only the three WM_KEY messages.
TEST_F(GameBaseTest, KeysRepeatsHotKeysAndTheListenerFirst) {
    post(WM_KEYDOWN, kVkReturn, 0);
    post(WM_KEYDOWN, kVkReturn, kKeyRepeatBit);
    post(WM_KEYUP, kVkReturn, kKeyRepeatBit);
    post(WM_HOTKEY, 0, static_cast<intptr_t>(kVkF1) << 16);
    post(WM_HOTKEY, 0, (static_cast<intptr_t>(kVkF2) << 16) | kHotKeyUpBit);
    ASSERT_EQ(form_.keys.size(), 5u);
    EXPECT_EQ(form_.keys[0].code, KeyCode::Enter);
    EXPECT_TRUE(form_.keys[0].first);
    EXPECT_FALSE(form_.keys[1].first);
    EXPECT_FALSE(form_.keys[2].down);
    EXPECT_TRUE(form_.keys[2].first);
    EXPECT_EQ(form_.keys[3].code, KeyCode::SoftLeft);
    EXPECT_TRUE(form_.keys[3].down);
    EXPECT_EQ(form_.keys[4].code, KeyCode::SoftRight);
    EXPECT_FALSE(form_.keys[4].down);
    EXPECT_EQ(listener_.keys.size(), 3u);  // hot keys go straight to the stack

    // With the listener consuming, the form's count stays at five.
    listener_.consume_keys = true;
    post(WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(form_.keys.size(), 5u);
}

// 13 is below the blank and is dropped. 0xE9 is above it and arrives as é.
TEST_F(GameBaseTest, CharactersBelowBlankAreNotDelivered) {
    post(WM_CHAR, 'x', 1);
    post(WM_CHAR, 13, 1);
    post(WM_CHAR, 0xE9, 1);
    EXPECT_EQ(form_.texts, (std::vector<WString>{u"x", u"\u00e9"}));
}

// The first frame only sets the starting time. After 500 ms, the step is held to 0.1 s. A forced
// frame in the same millisecond does nothing, while an unforced one still ticks, with 0.001 s as
// the smallest step.
TEST_F(GameBaseTest, FrameTimeIsClampedAndForcedFramesNeedTime) {
    app().set_fullscreen(0);
    game().frame(false);
    form_.ticks.clear();
    clock().advance(500);
    game().frame(false);
    game().frame(true);  // same millisecond: nothing
    clock().advance(0);
    ASSERT_EQ(form_.ticks.size(), 1u);
    EXPECT_DOUBLE_EQ(form_.ticks[0], 0.1);
    game().frame(false);  // same millisecond, not forced: the shortest step
    EXPECT_DOUBLE_EQ(form_.ticks.back(), 0.001);
}

// Three frames, 10 ms apart, let the initial drawing settle. Then the dirty frame and the one
// frame after the last change each present, and the third presents nothing: presented + 2.
TEST_F(GameBaseTest, FullScreenDrawsWhileDirtyAndOnceMore) {
    app().set_fullscreen(0);
    for (int i = 0; i < 3; ++i) {
        game().frame(false);
        clock().advance(10);
    }
    const int presented = screen().frames_presented();
    form_.dirty = true;
    game().frame(false);
    clock().advance(10);
    form_.dirty = false;
    game().frame(false);  // the frame after the last change
    clock().advance(10);
    game().frame(false);
    EXPECT_EQ(screen().frames_presented(), presented + 2);
    // The pixel at row 5, column 5 is what the form drew.
    EXPECT_EQ(screen().last_frame().row(5)[5], 0x07E0);
}

// In windowed mode, the usable area starts one menu-bar height down and loses one bar at the top
// and one at the bottom. The form is sized to the usable height.
TEST_F(GameBaseTest, WindowedModeShowsTheStripsAroundTheUsableArea) {
    app().set_windowed(true);
    const ScreenInfo area = app().get_client_rect();
    const int bar = game().menu_bar_height();
    EXPECT_EQ(area.y, bar);
    EXPECT_EQ(area.usable_height, area.height - 2 * bar);
    EXPECT_EQ(form_.size.height, area.usable_height);
    queue().invalidate(game().main_window());
    drain();
    // Inside the usable area, the form's colour is shown. The top strip and the bottom row show
    // something else.
    EXPECT_EQ(screen().last_frame().row(area.y + 1)[1], 0x07E0);
    EXPECT_NE(screen().last_frame().row(1)[1], 0x07E0);
    EXPECT_NE(screen().last_frame().row(area.height - 1)[1], 0x07E0);
    app().set_menu_bar_visible(false);
    // Hiding the menu bar gives back one of the two strips.
    EXPECT_EQ(app().get_client_rect().usable_height, area.height - bar);
}

// A popup hides the form beneath and lowers the dim level by 16 each frame, from 240 down to 128,
// where it holds.
TEST_F(GameBaseTest, PopupDarkensTheFormBeneathOverNineFrames) {
    app().set_fullscreen(0);
    RecordingForm popup(0xF800);
    app().add_modal_form(&popup, true, false);
    EXPECT_FALSE(form_.visible);
    EXPECT_TRUE(popup.visible);
    std::vector<int> levels;
    for (int i = 0; i < 10; ++i) {
        game().frame(false);
        clock().advance(10);
        levels.push_back(app().dim_level());
    }
    EXPECT_EQ(levels, (std::vector<int>{240, 224, 208, 192, 176, 160, 144, 128, 128, 128}));
    // Removing the popup shows the form again. Removing it a second time fails because it is no
    // longer on the stack.
    EXPECT_TRUE(app().remove_modal_form(&popup, false));
    EXPECT_TRUE(form_.visible);
    EXPECT_FALSE(app().remove_modal_form(&popup, false));
    game().frame(false);
    // The level climbs back by 16 per frame: 128 becomes 144.
    EXPECT_EQ(app().dim_level(), 144);
}

// With 0112 typed, the call key dials 112 and is not passed to the form. The typed digits are
// cleared and the call is written to the journal.
TEST_F(GameBaseTest, EmergencyNumberIsDialledBeforeTheFormSeesTheKey) {
    ASSERT_EQ(app().emergency_numbers(), (std::vector<WString>{u"112", u"911"}));
    for (int vk : {'0', '1', '1', '2'}) {
        post(WM_KEYDOWN, static_cast<uintptr_t>(vk), 0);
    }
    const size_t before = form_.keys.size();
    post(WM_KEYDOWN, kVkF3, 0);  // CALL_MAKE
    EXPECT_EQ(form_.keys.size(), before);
    EXPECT_EQ(app().typed_digits(), u"");
    EXPECT_NE(device_.read_file("../journal.log").find(" call 112\n"), std::string::npos);

    // 12 matches no emergency number, so the call key reaches the form and the digits stay.
    post(WM_KEYDOWN, '1', 0);
    post(WM_KEYDOWN, '2', 0);
    post(WM_KEYDOWN, kVkF3, 0);
    EXPECT_EQ(form_.keys.back().code, KeyCode::CallMake);
    EXPECT_EQ(app().typed_digits(), u"12");
}

// One deactivation and one activation give one count each.
TEST_F(GameBaseTest, ActivationReachesTheListener) {
    post(WM_ACTIVATE, WA_INACTIVE);
    EXPECT_TRUE(game().inactive());
    post(WM_ACTIVATE, WA_ACTIVE);
    EXPECT_FALSE(game().inactive());
    EXPECT_EQ(listener_.activations, 1);
    EXPECT_EQ(listener_.deactivations, 1);
}

// Another process rotated the display: it rewrote the profile and sent the
// change; the program reads the new screen and its owner hears of it.
TEST_F(GameBaseTest, ADisplayChangeReadsTheProfileAgain) {
    app().set_windowed(true);
    device_.write_file("../device.conf", "orientation = 1\n");
    EXPECT_EQ(get_screen_info().orientation, 0) << "the profile read before stays until told";
    // Only this reset message makes the profile be read again and the listener be told.
    post(WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
    EXPECT_EQ(get_screen_info().orientation, 1);
    EXPECT_EQ(listener_.resolution_changes, 1);
}

// Six hundred four-digit numbers are far more than a 2048-unit buffer holds.
TEST(EmergencyNumbers, TheListIsReadIntoItsUnitCountAndEndsAtTheFirstEmptyString) {
    TempDevice device;
    std::string numbers;
    for (int i = 0; i < 600; ++i) {
        numbers += (i ? "," : "") + std::string("1234");
    }
    device.write_file("../device.conf", "emergency_numbers = " + numbers + "\n");
    platform::Device::current().reload_config();
    std::vector<WChar> buffer(2048, u'x');
    ASSERT_EQ(query_emergency_numbers(buffer.data(), buffer.size()), 0);
    // Whole numbers only, each with its zero, and room for the closing one.
    EXPECT_EQ(std::count(buffer.begin(), buffer.end(), u'4'), 409);
    // Each number takes 5 units, its four digits and a zero. One unit is kept for the closing
    // zero, so 2047 / 5 gives 409 numbers, using 2045 units, and the closing zero sits at index
    // 2045.
    EXPECT_EQ(buffer[409 * 5], 0);

    device.write_file("../device.conf", "emergency_numbers =\n");
    platform::Device::current().reload_config();
    // The headless display must be set before the Application is built, and unset afterwards so
    // later tests are unaffected.
    setenv("OSTREL_DISPLAY", "headless", 1);
    Application app(u"Test");
    EXPECT_TRUE(app.emergency_numbers().empty());
    unsetenv("OSTREL_DISPLAY");
}

// ProfileScope applies the profile for this test. The Application lives in an inner block so it is
// destroyed before the clock and environment are reset.
TEST(ProgramProfileTraits, EveryTimerTicksAndNoEmergencyNumbers) {
    TempDevice device;
    ProgramProfile profile;
    profile.frame_timer_id = 1;
    profile.ticks_on_every_timer = true;
    profile.dials_emergency_numbers = false;
    ProfileScope scope(profile);
    setenv("OSTREL_DISPLAY", "headless", 1);
    platform::set_clock(std::make_shared<platform::VirtualClock>(1000));
    {
        Application app(u"Pellow");
        RecordingForm form;
        app.add_modal_form(&form, false, false);
        app.set_windowed(true);
        EXPECT_EQ(app.game_base().frame_timer_id(), 1u);
        EXPECT_TRUE(app.emergency_numbers().empty());
        auto& queue = app.game_base().queue();
        // Timer 7 is not the frame timer, yet it still ticks because the profile ticks on every
        // timer.
        queue.post(app.game_base().main_window(), WM_TIMER, 7);
        platform::Message message;
        while (queue.peek(message, PeekMode::remove)) {
            queue.dispatch(message);
        }
        EXPECT_EQ(form.ticks.size(), 1u);
    }
    platform::set_clock(nullptr);
    unsetenv("OSTREL_DISPLAY");
}

// 'a' is queued before the quit request and 'b' after it. Pumping delivers only 'a' and stops at
// the request, leaving it for run, which returns 0 at once.
TEST_F(GameBaseTest, PumpingLeavesTheQuitRequestForTheRunLoop) {
    app().set_fullscreen(0);
    queue().post(game().main_window(), WM_CHAR, 'a', 1);
    app().quit();
    queue().post(game().main_window(), WM_CHAR, 'b', 1);
    app().pump_messages();
    EXPECT_EQ(form_.texts, std::vector<WString>{u"a"});
    EXPECT_EQ(app().run(), 0);  // the loop ends on the request at once
}

// Bringing a deactivated window to the front activates it again once the queue is drained.
TEST_F(GameBaseTest, BringingToFrontActivatesTheWindow) {
    post(WM_ACTIVATE, WA_INACTIVE);
    app().bring_to_front();
    drain();
    EXPECT_FALSE(game().inactive());
    EXPECT_EQ(listener_.activations, 1);
}

TEST_F(GameBaseTest, TheMainWindowIsInFrontWhenShownAndWhenBroughtForward) {
    const auto windows = enumerate_windows();
    ASSERT_EQ(windows.size(), 1u);
    ASSERT_TRUE(foreground_window());
    EXPECT_EQ(foreground_window()->id, windows[0].id);
    // The socket name includes the process id, so parallel test processes don't collide.
    const std::string socket = "w-" + std::to_string(getpid()) + "-other.sock";
    auto other = WindowRegistration::create(
        {u"Other", u"Other", true, Device::current().run_dir() / socket});
    ASSERT_TRUE(other && set_foreground(other->entry()));
    // Another registered window is in front, and bring_to_front must put ours back.
    app().bring_to_front();
    EXPECT_EQ(foreground_window()->id, windows[0].id);
}

TEST_F(GameBaseTest, ALostPointerEndsTheCaptureOnce) {
    post(WM_LBUTTONDOWN, 1, make_point_lparam(5, 6));
    post(WM_CAPTURECHANGED);
    // This release must add nothing: only the press and the cancel are recorded.
    post(WM_LBUTTONUP, 0, make_point_lparam(7, 8));  // a late release: capture already ended
    ASSERT_EQ(form_.buttons.size(), 2u);
    EXPECT_TRUE(form_.buttons[1].cancelled);
}

// The window thread was busy for longer than a hand-over waits: the command
// line is still delivered, whole, after the sender has given up and its
// stack is gone.
TEST_F(GameBaseTest, AHandOverThatTimedOutIsDeliveredWhole) {
    std::vector<platform::WindowEntry> windows = platform::enumerate_windows();
    // Our own entry is found by window class among everything the window table lists.
    const auto ours = std::find_if(windows.begin(), windows.end(), [&](const auto& entry) {
        return entry.class_name == game().window_class_name();
    });
    ASSERT_NE(ours, windows.end());
    const WString command_line(300, u'q');
    int64_t result = -1;
    // The sender waits up to 8000 ms. The test thread joins before it drains, so nothing
    // dispatches the hand-over while the sender is waiting.
    std::thread sender([&] {
        platform::send_copydata(*ours, 0, SingleInstance::command_line_bytes(command_line),
                                std::chrono::milliseconds(8000), result);
    });
    sender.join();  // the server gave up waiting for this thread
    EXPECT_EQ(result, 0);
    drain();
    // After the sender has returned, drain still delivers all 300 characters.
    EXPECT_EQ(listener_.commands, std::vector<WString>{command_line});
}

namespace {

// A store that records its subscription and the messages it is offered.
class RecordingNotifier : public ChangeNotifier {
public:
    // Every subscription succeeds and records the window it was given.
    bool logon_and_subscribe(WindowHandle window) override {
        subscribed.push_back(window);
        return true;
    }
    intptr_t on_window_message(uint32_t message, uintptr_t wparam, intptr_t lparam) override {
        // Only the 0x8100 to 0x8107 range is kept, so ordinary window traffic leaves offered
        // unchanged.
        if (message >= 0x8100 && message <= 0x8107) {
            offered.push_back({message, wparam, lparam});
        }
        return 0;
    }

    struct Offer {
        uint32_t message;
        uintptr_t wparam;
        intptr_t lparam;
        // Defaulted equality lets vectors of offers be compared with EXPECT_EQ.
        friend bool operator==(const Offer&, const Offer&) = default;
    };
    std::vector<WindowHandle> subscribed;
    std::vector<Offer> offered;
};

}  // namespace

// Setting a notifier subscribes it with the main window, and each message in range is offered to
// every notifier still set, in posting order.
TEST_F(GameBaseTest, NotifiersAreSubscribedAndOfferedEveryMessage) {
    RecordingNotifier contacts;
    RecordingNotifier calendar;
    game().set_contact_notifier(&contacts);
    game().set_calendar_notifier(&calendar);
    EXPECT_EQ(contacts.subscribed, std::vector<WindowHandle>{game().main_window()});
    EXPECT_EQ(calendar.subscribed, std::vector<WindowHandle>{game().main_window()});
    post(0x8102, 7, 10);
    post(0x8101, 8, 9);
    const std::vector<RecordingNotifier::Offer> both = {{0x8102, 7, 10}, {0x8101, 8, 9}};
    EXPECT_EQ(contacts.offered, both);
    EXPECT_EQ(calendar.offered, both);
    // Once cleared, contacts gets nothing more, while calendar gets the third offer.
    game().set_contact_notifier(nullptr);
    post(0x8100, 9, 10);
    EXPECT_EQ(contacts.offered, both);
    EXPECT_EQ(calendar.offered.size(), 3u);
    // Cleared before the local notifier goes out of scope.
    game().set_calendar_notifier(nullptr);
}

// A handler that pumps while it works (a list filled behind a progress bar)
// does not play the script's next line: that waits for the run loop, so a
// line always comes after the work the line before started.
TEST(ScriptedRun, APumpInsideAHandlerLeavesTheNextLineToTheRunLoop) {
    TempDevice device;
    // The script's first line types "a" and its second ends the run.
    std::ofstream(device.root() / "script.txt") << "text a\nquit\n";
    setenv("OSTREL_DISPLAY", "headless", 1);
    setenv("OSTREL_SCRIPT", (device.root() / "script.txt").c_str(), 1);
    platform::set_clock(std::make_shared<platform::VirtualClock>(1000));
    {
        Application app(u"Test");
        RecordingForm form;
        app.add_modal_form(&form, false, false);
        app.set_fullscreen(0);
        // Pumping does not play a script line, so no text arrives yet.
        app.pump_messages();
        EXPECT_TRUE(form.texts.empty());
        // run plays both lines: "a" reaches the form, then quit returns 0.
        EXPECT_EQ(app.run(), 0);
        EXPECT_EQ(form.texts, std::vector<WString>{u"a"});
        app.remove_modal_form(&form, false);
    }
    platform::set_clock(nullptr);
    unsetenv("OSTREL_SCRIPT");
    unsetenv("OSTREL_DISPLAY");
}

}  // namespace foundation
