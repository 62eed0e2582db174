// The main window on the device's screen beside other programs' windows:
// drawn again when the host lost its pixels, taken off the screen and
// brought back, and laid over what the window in front shows.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "framework/foundation/app/CapturedScreen.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/PresentedFrame.h"
#include "framework/platform/ipc/RunningWindows.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/ipc/WindowTable.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace foundation {

using namespace platform;

namespace {

class DeviceScreenTest : public AppTest {
protected:
    DeviceScreenTest() {
        app().add_modal_form(&form_, false, false);
        app().set_fullscreen(0);
    }
    ~DeviceScreenTest() override { app().remove_modal_form(&form_, false); }

    // Another program's window, as the window table has it; its socket is
    // only a name here.
    std::unique_ptr<WindowRegistration> other_window(const std::string& name) {
        return WindowRegistration::create({u"Other", u"Other", true, socket_of(name)});
    }
    std::filesystem::path socket_of(const std::string& name) const {
        return Device::current().run_dir() /
               ("w-" + std::to_string(getpid()) + "-" + name + ".sock");
    }
    WindowEntry ours() const {
        for (const WindowEntry& window : enumerate_windows()) {
            if (window.class_name == u"HideraClass_Test") {
                return window;
            }
        }
        ADD_FAILURE() << "the main window is not in the table";
        return {};
    }
    // What the main window shares, as a reader on the device's screen takes it.
    std::unique_ptr<Surface> our_shared_frame() const {
        const ScreenInfo screen = get_screen_info();
        return read_presented_frame(ours(), screen.width, screen.height);
    }
    HostEventSink& host() { return game().host_input(); }
    // Whether every pixel of the frame has the colour.
    static bool all(const Surface& frame, uint16_t colour) {
        for (int y = 0; y < frame.height; ++y) {
            if (!std::all_of(frame.row(y), frame.row(y) + frame.width,
                             [colour](uint16_t pixel) { return pixel == colour; })) {
                return false;
            }
        }
        return true;
    }
    // What another process tells the window (the watcher's word on the
    // window in front, a frame shared) comes from a thread of its own, in
    // real time: messages are handled until the check holds.
    bool drained_until(const std::function<bool()>& check) {
        for (int waited = 0; waited < 5000; waited += 5) {
            drain();
            if (check()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Whether the watcher has told the window of all it saw before: it tells
    // in the order things came, and of the window in front before a frame
    // shared with it. A change of the window in front made once the one
    // before it was heard comes after everything the watcher saw until then.
    bool watcher_caught_up(const WindowEntry& other) {
        return set_foreground(other) && drained_until([&] { return game().covered(); }) &&
               set_foreground(ours()) && drained_until([&] { return !game().covered(); });
    }
    // Frames until the application wants none.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            game().frame(false);
            clock().advance(10);
        }
    }

    RecordingForm form_;
};

}  // namespace

// The run loop draws only while something moves, and nothing while the
// program rests: a window uncovered or shown again is drawn at once anyway.
TEST_F(DeviceScreenTest, AnExposedWindowIsDrawnAtOnceWhateverItsState) {
    struct Case {
        const char* name;
        uint32_t activation;
        bool suspended;
        uint16_t colour;  // the form's from now on: the frame is drawn anew
    };
    const Case cases[] = {
        {"active", WA_ACTIVE, false, 0x001F},
        {"inactive", WA_INACTIVE, false, 0xF800},
        {"suspended", WA_ACTIVE, true, 0xFFE0},
    };
    for (const Case& c : cases) {
        post(WM_ACTIVATE, c.activation);
        if (c.suspended) {
            app().suspend();
        }
        settle();
        const int presented = screen().frames_presented();
        form_.set_colour(c.colour);
        host().on_expose();
        drain();
        EXPECT_EQ(screen().frames_presented(), presented + 1) << c.name;
        EXPECT_EQ(screen().last_frame().row(5)[5], c.colour) << c.name;
        drain();
        EXPECT_EQ(screen().frames_presented(), presented + 1) << c.name << ": once";
    }
}

// Minimising takes the window off the screen and puts the window below it in
// front; it stays in the task list, and each way of bringing it to the front
// shows it again.
TEST_F(DeviceScreenTest, AMinimisedWindowLeavesTheScreenUntilBroughtToTheFront) {
    auto below = other_window("below");
    ASSERT_TRUE(below && set_foreground(below->entry()));
    app().bring_to_front();
    drain();
    const WindowEntry window = ours();
    ASSERT_EQ(foreground_window()->id, window.id);
    struct Way {
        const char* name;
        std::function<void()> bring;
    };
    const Way ways[] = {
        {"the program itself", [&] { app().bring_to_front(); }},
        {"another program's request", [&] { EXPECT_TRUE(platform::bring_to_front(window)); }},
    };
    for (const Way& way : ways) {
        app().minimize();
        drain();
        EXPECT_FALSE(screen().shown()) << way.name;
        EXPECT_TRUE(game().inactive()) << way.name;
        ASSERT_TRUE(foreground_window());
        EXPECT_EQ(foreground_window()->id, below->entry().id) << way.name;
        EXPECT_EQ(screen_windows().size(), 1u) << way.name;
        ASSERT_TRUE(find_window(window.id));
        EXPECT_TRUE(find_window(window.id)->visible) << "the task list still lists it";

        way.bring();
        drain();
        EXPECT_TRUE(screen().shown()) << way.name;
        EXPECT_FALSE(game().inactive()) << way.name;
        EXPECT_EQ(foreground_window()->id, window.id) << way.name;
        EXPECT_EQ(screen_windows().size(), 2u) << way.name;
    }
}

// What the window presents is shared, whichever way it is drawn. Capturing
// the screen takes the frame of the window in front: another program's as
// that program shares it, else this program's own last frame.
TEST_F(DeviceScreenTest, TheScreenIsCapturedAsTheWindowInFrontShowsIt) {
    EXPECT_FALSE(our_shared_frame()) << "nothing shared before the first frame";
    struct Mode {
        const char* name;
        std::function<void()> draw;
    };
    const Mode modes[] = {
        {"full screen", [&] { settle(); }},
        {"windowed",
         [&] {
             app().set_windowed(true);
             queue().invalidate(game().main_window());
             drain();
         }},
    };
    for (const Mode& mode : modes) {
        mode.draw();
        const auto shared = our_shared_frame();
        ASSERT_TRUE(shared) << mode.name;
        EXPECT_TRUE(std::equal(shared->row(0), shared->row(shared->height - 1) + shared->width,
                               screen().last_frame().row(0)))
            << mode.name;
    }
    app().set_fullscreen(0);
    form_.set_colour(0x001F);
    host().on_expose();
    drain();
    ASSERT_TRUE(all(screen().last_frame(), 0x001F));

    auto sharing = other_window("sharing");
    auto silent = other_window("silent");
    auto oversized = other_window("oversized");
    ASSERT_TRUE(sharing && silent && oversized);
    const auto share = [&](PresentedFrame& shared, int width, int height, uint16_t colour) {
        const auto frame = create_surface(width, height);
        for (int y = 0; y < frame->height; ++y) {
            std::fill(frame->row(y), frame->row(y) + frame->width, colour);
        }
        return shared.publish(*frame);
    };
    PresentedFrame theirs(socket_of("sharing"));
    ASSERT_TRUE(share(theirs, screen().width(), screen().height(), 0x07E0));
    // Larger than the screen, upright or turned: no frame the screen showed.
    PresentedFrame too_large(socket_of("oversized"));
    ASSERT_TRUE(share(too_large, screen().width() + 1, screen().height(), 0xF800));
    struct Case {
        const char* name;
        WindowEntry front;
        uint16_t colour;
    };
    const Case cases[] = {
        {"another program that shares its frame", sharing->entry(), 0x07E0},
        {"another program that shares none", silent->entry(), 0x001F},
        {"another program that shares a frame larger than the screen", oversized->entry(), 0x001F},
        {"this program", ours(), 0x001F},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(set_foreground(c.front)) << c.name;
        app().capture_screen();
        const Surface* snapshot = app().snapshot().surface();
        ASSERT_TRUE(snapshot) << c.name;
        EXPECT_EQ(snapshot->width, screen().width()) << c.name;
        EXPECT_EQ(snapshot->height, screen().height()) << c.name;
        EXPECT_TRUE(all(*snapshot, c.colour)) << c.name;
    }
}

// Turning the device a quarter lays the screen on its side: the host window,
// the frame, the form and the frame shared with other programs take the new
// size, whether the program makes its display anew or keeps it.
TEST_F(DeviceScreenTest, ATurnedScreenIsDrawnAtItsTurnedSize) {
    struct Reentering : ApplicationListener {
        Application* app{nullptr};
        void on_resolution_changed() override {
            if (app && !app->is_windowed()) {
                app->set_fullscreen(get_screen_info().orientation);
            }
        }
    } reentering;
    struct Case {
        const char* name;
        bool windowed;
        bool reenters;  // the program makes its display anew
    };
    const Case cases[] = {
        {"full screen, display made anew", false, true},
        {"full screen, display kept", false, false},
        {"windowed", true, false},
    };
    for (const Case& c : cases) {
        reentering.app = c.reenters ? &app() : nullptr;
        app().listener = &reentering;
        if (c.windowed) {
            app().set_windowed(true);
        } else {
            app().set_windowed(false);
            app().set_fullscreen(get_screen_info().orientation);
        }
        form_.set_colour(0x001F);
        for (const int turn : {1, 2, 3, 0}) {
            const std::string step = std::string(c.name) + ", turn " + std::to_string(turn);
            device_.write_file("../device.conf", "orientation = " + std::to_string(turn) + "\n");
            post(WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
            const int width = turn % 2 ? 640 : 480;
            const int height = turn % 2 ? 480 : 640;
            EXPECT_EQ(screen().width(), width) << step;
            EXPECT_EQ(screen().height(), height) << step;
            host().on_expose();
            queue().invalidate(game().main_window());
            drain();
            settle();
            ASSERT_EQ(screen().last_frame().width, width) << step;
            ASSERT_EQ(screen().last_frame().height, height) << step;
            EXPECT_EQ(form_.size.width, width) << step;
            const auto shared = our_shared_frame();
            ASSERT_TRUE(shared) << step;
            EXPECT_EQ(shared->width, width) << step;
            EXPECT_EQ(shared->height, height) << step;
            if (!c.windowed) {
                EXPECT_EQ(form_.size.height, height) << step;
                EXPECT_TRUE(all(screen().last_frame(), 0x001F)) << step;
            }
        }
    }
    app().listener = nullptr;
}

// When the window above leaves the screen (it ends or is minimised) and the
// device's record names this window in front again, it is activated as the
// phone's system activates the window now in front: its owner hears of it
// and it makes frames again, without a tap. A window that was minimised is
// on the screen no more and stays as it was.
TEST_F(DeviceScreenTest, TheWindowInFrontAgainIsActivated) {
    struct Counting : ApplicationListener {
        int activations{0};
        void on_activate() override { ++activations; }
    } counting;
    app().listener = &counting;
    struct Case {
        const char* name;
        bool minimised;
        // The host moved the pointer over this window while it was covered
        // (windows moved under a pointer at rest when the phone turned).
        bool pointer_crossed;
        std::function<void(std::unique_ptr<WindowRegistration>&)> leave;
        bool activated;
    };
    const Case cases[] = {
        {"the window on top ends", false, false, [](auto& top) { top.reset(); }, true},
        {"the window on top is minimised", false, false,
         [](auto& top) { EXPECT_TRUE(remove_from_screen(top->entry())); }, true},
        {"a pointer crossed this window, then the one on top ends", false, true,
         [](auto& top) { top.reset(); }, true},
        {"this window was minimised before", true, false, [](auto& top) { top.reset(); }, false},
    };
    for (const Case& c : cases) {
        app().bring_to_front();
        drain();
        auto top = other_window("top");
        ASSERT_TRUE(top && set_foreground(top->entry())) << c.name;
        // The host gave the focus to the window on top.
        host().on_activate(false);
        ASSERT_TRUE(drained_until([&] { return game().covered() && game().inactive(); })) << c.name;
        if (c.minimised) {
            app().minimize();
            drain();
        }
        if (c.pointer_crossed) {
            host().on_pointer_move(10, 10);
            drain();
        }
        const int before = counting.activations;
        c.leave(top);
        // A pointer that crossed the window uncovered it already: the
        // record's change is seen once the window is active again.
        ASSERT_TRUE(drained_until([&] {
            return !game().covered() && (!c.activated || !game().inactive());
        })) << c.name;
        drain();
        EXPECT_EQ(counting.activations, before + (c.activated ? 1 : 0)) << c.name;
        EXPECT_EQ(game().inactive(), !c.activated) << c.name;
        EXPECT_EQ(game().shows_frames(), c.activated) << c.name;
        EXPECT_EQ(screen().shown(), !c.minimised) << c.name;
        top.reset();
    }
    app().listener = nullptr;
}

// A popup over another program's picture (a message's alert over the
// program in front): when the screen turns, the picture is that program's
// turned frame, whether it drew itself turned before this program heard of
// the turn or after. A picture that no popup lies over any more is left. A
// popup over the program's own form has that form, turned, behind it.
TEST_F(DeviceScreenTest, APopupOverAnotherProgramTakesItsTurnedFrame) {
    struct Reentering : ApplicationListener {
        void on_resolution_changed() override {
            Application::instance()->set_fullscreen(get_screen_info().orientation);
        }
    } reentering;
    app().listener = &reentering;
    auto below = other_window("below");
    ASSERT_TRUE(below && set_foreground(below->entry()));
    PresentedFrame theirs(socket_of("below"));
    const auto publish = [&](int width, int height, uint16_t colour) {
        const auto frame = create_surface(width, height);
        for (int y = 0; y < height; ++y) {
            std::fill(frame->row(y), frame->row(y) + width, colour);
        }
        return theirs.publish(*frame);
    };
    ASSERT_TRUE(publish(480, 640, 0x07E0));
    RecordingForm popup(0xF800);
    app().add_modal_form(&popup, true, false);
    app().capture_screen();
    app().bring_to_front();
    drain();
    const auto snapshot_is = [&](int width, int height, uint16_t colour) {
        const Surface* snapshot = app().snapshot().surface();
        return snapshot && snapshot->width == width && snapshot->height == height &&
               all(*snapshot, colour);
    };
    ASSERT_TRUE(snapshot_is(480, 640, 0x07E0));
    struct Step {
        const char* name;
        int orientation;
        bool drawn_before;  // the program below drew itself turned first
        uint16_t colour;
    };
    // The screen turns; the program below draws itself turned before this
    // program hears of the turn, or after.
    const auto turn = [&](const Step& step) {
        const int width = step.orientation ? 640 : 480;
        const int height = step.orientation ? 480 : 640;
        if (step.drawn_before) {
            EXPECT_TRUE(publish(width, height, step.colour)) << step.name;
        }
        device_.write_file("../device.conf",
                           "orientation = " + std::to_string(step.orientation) + "\n");
        post(WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
        if (!step.drawn_before) {
            EXPECT_TRUE(publish(width, height, step.colour)) << step.name;
        }
        return [&, width, height] { return snapshot_is(width, height, step.colour); };
    };
    const Step steps[] = {
        {"turned, drawn after", 1, false, 0x001F},
        {"upright, drawn after", 0, false, 0xFFE0},
        {"turned, drawn before", 1, true, 0x07FF},
    };
    for (const Step& step : steps) {
        EXPECT_TRUE(drained_until(turn(step))) << step.name;
    }
    // Without the popup: the picture is left, once the watcher has told of
    // the frame too.
    app().remove_modal_form(&popup, false);
    const Step left[] = {
        {"no popup, upright, drawn before", 0, true, 0xF81F},
        {"no popup, turned, drawn after", 1, false, 0x7BEF},
        {"no popup, upright, drawn after", 0, false, 0xFFFF},
    };
    for (const Step& step : left) {
        const auto taken = turn(step);
        ASSERT_TRUE(watcher_caught_up(below->entry())) << step.name;
        EXPECT_FALSE(taken()) << step.name;
    }

    // A popup over the program's own form (a menu): the form beneath,
    // drawn turned.
    form_.set_colour(0x001F);
    app().add_modal_form(&popup, true, false);
    ASSERT_TRUE(snapshot_is(480, 640, 0x001F));
    device_.write_file("../device.conf", "orientation = 1\n");
    post(WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
    EXPECT_TRUE(snapshot_is(640, 480, 0x001F)) << "the program's own form, turned";
    app().remove_modal_form(&popup, false);
    app().listener = nullptr;
}

// The picture behind a popup is taken again, once the screen turned, from
// the window whose frame it showed, however the window in front changes
// while it is taken.
TEST_F(DeviceScreenTest, ThePictureIsTakenAgainFromTheWindowItShowed) {
    struct Window {
        std::unique_ptr<WindowRegistration> registration;
        std::unique_ptr<PresentedFrame> frames;
        uint16_t upright;
        uint16_t turned;
    };
    Window windows[2] = {{other_window("one"), nullptr, 0x07E0, 0xFFE0},
                         {other_window("two"), nullptr, 0x001F, 0x07FF}};
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_TRUE(windows[i].registration);
        windows[i].frames = std::make_unique<PresentedFrame>(socket_of(i ? "two" : "one"));
    }
    const auto publish = [](PresentedFrame& frames, int width, int height, uint16_t colour) {
        const auto frame = create_surface(width, height);
        for (int y = 0; y < height; ++y) {
            std::fill(frame->row(y), frame->row(y) + width, colour);
        }
        return frames.publish(*frame);
    };
    ASSERT_TRUE(set_foreground(windows[0].registration->entry()));
    // Puts the two windows in front in turn for as long as it lives, which
    // ends with the test however it ends.
    struct Flipper {
        std::atomic<bool> flipping{true};
        std::thread thread;
        explicit Flipper(Window (&windows)[2])
            : thread([this, &windows] {
                  for (size_t i = 0; flipping; i ^= 1) {
                      set_foreground(windows[i].registration->entry());
                  }
              }) {}
        ~Flipper() {
            flipping = false;
            thread.join();
        }
    } flipper(windows);
    const CapturedScreen::Forms forms{&form_, 1};
    RenderSurface snapshot;
    for (int round = 0; round < 50; ++round) {
        for (Window& window : windows) {
            ASSERT_TRUE(publish(*window.frames, 480, 640, window.upright));
        }
        CapturedScreen captured;
        captured.take(
            snapshot, {480, 640}, nullptr, [] { return nullptr; }, forms);
        const Window* shown = nullptr;
        for (const Window& window : windows) {
            shown =
                snapshot.surface() && all(*snapshot.surface(), window.upright) ? &window : shown;
        }
        ASSERT_TRUE(shown) << "round " << round;
        for (Window& window : windows) {
            ASSERT_TRUE(publish(*window.frames, 640, 480, window.turned));
        }
        ASSERT_TRUE(captured.screen_turned(forms));
        ASSERT_TRUE(captured.retake(snapshot, {640, 480}, forms)) << "round " << round;
        ASSERT_TRUE(all(*snapshot.surface(), shown->turned)) << "round " << round;
    }
}

}  // namespace foundation
