#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "framework/platform/clock/Clock.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/ipc/WindowRegistration.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/window_messages/MessageNumbers.h"
#include "tests/framework/foundation/app/AppFixture.h"
#include "tests/support/ChildProcesses.h"

namespace foundation {

using namespace platform;

namespace {

constexpr uint32_t kProbe = WM_USER + 40;

// A form that asks for the next frame's tick at every tick, as a movie
// does, or a finger held still.
struct TickingForm : RecordingForm {
    void tick(double seconds) override {
        RecordingForm::tick(seconds);
        Application::instance()->request_tick();
    }
};

// A full-screen application with one form, and a window of the test's own
// that notes the clock time of each message it receives.
class RunLoopTest : public AppTest {
protected:
    RunLoopTest() {
        app().add_modal_form(&form_, false, false);
        app().set_fullscreen(0);
        probe_ = queue().create_window(u"Probe", u"",
                                       [this](WindowHandle, uint32_t message, uintptr_t, intptr_t) {
                                           if (message == kProbe || message == WM_TIMER) {
                                               arrivals_.push_back(platform::clock().now());
                                           }
                                           return intptr_t{0};
                                       });
    }
    ~RunLoopTest() override { queue().destroy_window(probe_); }

    // Ticks of the form and presented frames while the loop runs for ms.
    std::pair<size_t, int> run_for(uint64_t ms, const RecordingForm* form = nullptr) {
        form = form ? form : &form_;
        const size_t ticks = form->ticks.size();
        const int frames = screen().frames_presented();
        EXPECT_TRUE(game().run_until(platform::clock().now() + ms));
        return {form->ticks.size() - ticks, screen().frames_presented() - frames};
    }

    // Another program's window, as the window table has it.
    std::unique_ptr<WindowRegistration> covering_window() {
        const std::string socket = "w-" + std::to_string(getpid()) + "-cover.sock";
        return WindowRegistration::create(
            {u"Other", u"Other", true, Device::current().run_dir() / socket});
    }
    // The watcher's word comes from its own thread, in real time.
    bool covered_eventually(bool covered) {
        for (int waited = 0; waited < 5000; waited += 5) {
            drain();
            if (game().covered() == covered) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    RecordingForm form_;
    WindowHandle probe_{WindowHandle::none};
    std::vector<uint64_t> arrivals_;
};

TEST_F(RunLoopTest, NoFrameWhileNothingChangesAndEveryTenMillisecondsWhileSomethingMoves) {
    run_for(100);  // the first frames draw the form and the one after it
    const auto [idle_ticks, idle_frames] = run_for(10000);
    EXPECT_EQ(idle_ticks, 0u);
    EXPECT_EQ(idle_frames, 0);

    // A message that changes the screen is drawn after the frame's rest, then
    // once more; then the loop sleeps again.
    form_.dirty = true;
    queue().post(probe_, kProbe);
    const auto [moving_ticks, moving_frames] = run_for(100);
    EXPECT_EQ(moving_ticks, 10u);
    EXPECT_EQ(moving_frames, 10);
    for (size_t i = form_.ticks.size() - 9; i < form_.ticks.size(); ++i) {
        EXPECT_DOUBLE_EQ(form_.ticks[i], 0.01);
    }
    form_.dirty = false;
    const auto [settling_ticks, settling_frames] = run_for(1000);
    EXPECT_EQ(settling_ticks, 1u);  // the one frame after the last change
    EXPECT_EQ(settling_frames, 1);
}

TEST_F(RunLoopTest, ATickAskedForKeepsFramesComingWithoutDrawing) {
    run_for(100);
    TickingForm movie;
    app().add_modal_form(&movie, false, false);
    queue().post(probe_, kProbe);  // forms come and go in a message's handling
    run_for(100, &movie);          // drawn, then drawn once more
    const auto [ticks, frames] = run_for(200, &movie);
    EXPECT_EQ(ticks, 20u);
    EXPECT_EQ(frames, 0);
    app().remove_modal_form(&movie, false);
}

// A movie between two of its pictures asks for the tick at which the next
// is due: the loop sleeps until then, that tick advances time by the whole
// rest (not by the 0.1 s a stall is held to), and a picture costs one frame
// (the frame after a change waits for the next picture's).
TEST_F(RunLoopTest, ATickAskedForLaterWakesTheLoopThenAndNotBefore) {
    run_for(100);
    struct Movie : RecordingForm {
        Movie(double rest, bool changes) : rest(rest), changes(changes) {}
        void tick(double seconds) override {
            RecordingForm::tick(seconds);
            dirty = changes;
            Application::instance()->request_tick(rest);
        }
        void draw(Canvas& canvas) override {
            RecordingForm::draw(canvas);
            dirty = false;
        }
        double rest;
        bool changes;
    };
    struct Case {
        const char* name;
        double rest;
        bool changes;
        uint64_t run_ms;
        size_t most_ticks;
    };
    const Case cases[] = {
        {"a quarter second, nothing drawn", 0.25, false, 1000, 4},
        {"a picture every quarter second", 0.25, true, 1000, 4},
        {"two seconds", 2.0, false, 4100, 2},
    };
    for (const Case& c : cases) {
        Movie movie(c.rest, c.changes);
        app().add_modal_form(&movie, false, false);
        queue().post(probe_, kProbe);
        // Drawn once it came, and again at its next tick (the frame after a
        // change waits for it).
        run_for(static_cast<uint64_t>(c.rest * 1000) + 100, &movie);
        const size_t before = movie.ticks.size();
        const auto [ticks, frames] = run_for(c.run_ms, &movie);
        EXPECT_GE(ticks, c.most_ticks - 1) << c.name;
        EXPECT_LE(ticks, c.most_ticks) << c.name;
        EXPECT_EQ(frames, c.changes ? static_cast<int>(ticks) : 0) << c.name;
        for (size_t i = before; i < movie.ticks.size(); ++i) {
            EXPECT_GE(movie.ticks[i], c.rest) << c.name;
            EXPECT_LT(movie.ticks[i], c.rest + 0.01) << c.name;
        }
        app().remove_modal_form(&movie, false);
        run_for(100);
    }
}

// Another program's window in front covers the window: nothing is ticked or
// drawn, however much the application asks. Input, which reaches only a
// window the user sees, shows it again, and so does the covering window
// going away.
TEST_F(RunLoopTest, ACoveredWindowMakesNoFrames) {
    run_for(100);
    TickingForm movie;
    app().add_modal_form(&movie, false, false);
    queue().post(probe_, kProbe);
    run_for(100, &movie);
    auto other = covering_window();
    ASSERT_TRUE(other && set_foreground(other->entry()));
    ASSERT_TRUE(covered_eventually(true));
    EXPECT_EQ(run_for(1000, &movie), (std::pair<size_t, int>{0, 0}));

    queue().post(game().main_window(), WM_KEYDOWN, 'A', 0);
    EXPECT_EQ(run_for(100, &movie).first, 10u) << "a key reaches only a shown window";
    EXPECT_FALSE(game().covered());

    ASSERT_TRUE(set_foreground(other->entry()));
    ASSERT_TRUE(covered_eventually(true));
    EXPECT_EQ(run_for(100, &movie).first, 0u);
    other.reset();
    ASSERT_TRUE(covered_eventually(false)) << "nothing is in front once the other window is gone";
    EXPECT_EQ(run_for(100, &movie).first, 10u);
    app().remove_modal_form(&movie, false);
}

// The device turned while another window covers this one: the turned frame
// is drawn once then (what an alert over it shows, what the host shows when
// it is uncovered), and frames come again as soon as the covering window
// goes away.
TEST_F(RunLoopTest, AWindowTurnedWhileCoveredIsDrawnTurnedOnceUncovered) {
    run_for(100);
    auto other = covering_window();
    ASSERT_TRUE(other && set_foreground(other->entry()));
    ASSERT_TRUE(covered_eventually(true));
    device_.write_file("../device.conf", "orientation = 1\n");
    queue().post(game().main_window(), WM_SETTINGCHANGE, SETTINGCHANGE_RESET);
    EXPECT_EQ(run_for(1000).second, 1) << "the turned frame, once";
    EXPECT_EQ(screen().width(), 640);
    EXPECT_EQ(screen().last_frame().width, 640);
    EXPECT_EQ(run_for(1000).second, 0);

    other.reset();
    ASSERT_TRUE(covered_eventually(false));
    EXPECT_GT(run_for(100).second, 0);
    EXPECT_EQ(screen().last_frame().width, 640);
    EXPECT_EQ(screen().last_frame().height, 480);
    EXPECT_EQ(form_.size, (Size{640, 480}));
}

// A program that starts another rests while that one has the screen. The
// screen keeps the frame after what suspended it (the tapped icon let go):
// the loop draws until the application is at rest, a second at most, and
// then nothing, however much changes.
TEST_F(RunLoopTest, ARestingProgramDrawsWhatSuspendedItOnceAtRest) {
    run_for(100);
    app().suspend();
    form_.set_colour(0xF800);  // the handler that suspended goes on
    EXPECT_GT(run_for(1000).second, 0);
    EXPECT_EQ(screen().last_frame().row(5)[5], 0xF800);
    form_.set_colour(0x001F);
    form_.dirty = true;
    EXPECT_EQ(run_for(1000), (std::pair<size_t, int>{0, 0})) << "then it rests";
    EXPECT_TRUE(game().suspended());
    form_.dirty = false;

    TickingForm movie;
    app().add_modal_form(&movie, false, false);
    post(WM_KEYDOWN, 'A', 0);  // the user is back
    run_for(100, &movie);
    app().suspend();
    const auto [ticks, frames] = run_for(3000, &movie);
    EXPECT_GT(ticks, 50u);
    EXPECT_LE(ticks, 101u) << "a second at most for what never rests";
    app().remove_modal_form(&movie, false);
}

// The rest ends with what it was for: when every start made since it began
// has ended and none brought a window to the front (a stand-in of the
// device that ends at once, a document with no program, a start that
// failed). A window that came to the front ends it by leaving. A rest with
// no start, or with only starts from before it, lasts until input.
TEST_F(RunLoopTest, ARestEndsWhenWhatWasStartedEndedWithoutAWindowInFront) {
    device_.write_file("Windows/quick.exe", format_program_entry({"/usr/bin/true", {}}));
    device_.write_file("Windows/slow.exe", format_program_entry({"/usr/bin/sleep", {"0.2"}}));
    device_.write_file("Windows/bad.exe", "not an entry\n");
    device_.write_file("My Documents/a.txt", "x");
    struct Case {
        const char* name;
        const WChar* before;  // started before the rest
        const WChar* during;  // started during it
        bool covers;          // its window comes to the front
        bool ends;
    };
    const Case cases[] = {
        {"a program that ends", nullptr, u"\\Windows\\quick.exe", false, true},
        {"a document", nullptr, u"\\My Documents\\a.txt", false, true},
        {"a start that fails", nullptr, u"\\Windows\\bad.exe", false, true},
        {"a program whose window came to the front", nullptr, u"\\Windows\\quick.exe", true, false},
        {"nothing started", nullptr, nullptr, false, false},
        {"a start from before", u"\\Windows\\slow.exe", nullptr, false, false},
    };
    for (const Case& c : cases) {
        post(WM_KEYDOWN, 'A', 0);
        if (c.before) {
            platform::launch(c.before, u"");
        }
        app().suspend();
        run_for(1000);
        std::unique_ptr<WindowRegistration> other;
        if (c.covers) {
            other = covering_window();
            ASSERT_TRUE(other && set_foreground(other->entry())) << c.name;
            ASSERT_TRUE(covered_eventually(true)) << c.name;
        }
        if (c.during) {
            platform::launch(c.during, u"");
        }
        // A start's end is told before its process is reaped.
        for (int waited = 0; waited < 10000 && has_child_processes(getpid()); waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(has_child_processes(getpid())) << c.name;
        drain();
        EXPECT_EQ(game().suspended(), !c.ends) << c.name;
        EXPECT_EQ(run_for(100).first > 0, c.ends) << c.name;
        if (other) {
            other.reset();
            ASSERT_TRUE(covered_eventually(false)) << c.name;
            drain();
            EXPECT_FALSE(game().suspended()) << c.name << ": the window in front again";
        }
    }
}

TEST_F(RunLoopTest, TimersFireOnTheirDeadlineWhileTheLoopSleeps) {
    run_for(100);
    const uint64_t start = platform::clock().now();
    queue().set_timer(probe_, 1, 250);
    run_for(1000);
    ASSERT_EQ(arrivals_.size(), 4u);
    for (size_t i = 0; i < arrivals_.size(); ++i) {
        EXPECT_EQ(arrivals_[i], start + 250 * (i + 1));
    }
}

// On the real clock: nothing moves, so the loop sleeps without a limit; a
// post from another thread must wake it, and a timer must still come on time.
TEST(RunLoopRealClock, APostFromAnotherThreadWakesTheSleepingLoop) {
    TempDevice device;
    setenv("OSTREL_DISPLAY", "headless", 1);
    platform::set_clock(nullptr);
    {
        Application app(u"Test");
        struct TimedForm : RecordingForm {
            void tick(double seconds) override {
                RecordingForm::tick(seconds);
                tick_times.push_back(platform::clock().now());
            }
            std::vector<uint64_t> tick_times;
        } form;
        app.add_modal_form(&form, false, false);
        app.set_fullscreen(0);
        MessageQueue& queue = app.game_base().queue();
        std::atomic<uint64_t> posted_at{0};
        uint64_t received_at = 0;
        uint64_t timer_at = 0;
        const uint64_t start = platform::clock().now();
        const WindowHandle probe = queue.create_window(
            u"Probe", u"", [&](WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
                if (message == WM_TIMER) {
                    timer_at = platform::clock().now();
                    queue.kill_timer(window, 1);
                } else if (message == kProbe) {
                    received_at = platform::clock().now();
                    queue.post_quit(0);
                }
                return intptr_t{0};
            });
        queue.set_timer(probe, 1, 100);
        std::atomic<uint64_t> sent_at{0};
        std::thread poster([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            sent_at = platform::clock().now();
            queue.send(app.game_base().main_window(), WM_CHAR, 'x', 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            posted_at = platform::clock().now();
            queue.post(probe, kProbe);
        });
        const int frames_before_sleep = 3;
        EXPECT_EQ(app.run(), 0);
        poster.join();
        EXPECT_GE(timer_at, start + 100);
        EXPECT_LT(timer_at, start + 300);
        EXPECT_GE(received_at, posted_at.load());
        EXPECT_LT(received_at, posted_at.load() + 200);
        // What a send from another thread changed gets its frame.
        EXPECT_EQ(form.texts, std::vector<WString>{u"x"});
        EXPECT_TRUE(std::any_of(form.tick_times.begin(), form.tick_times.end(),
                                [&](uint64_t at) { return at >= sent_at && at < sent_at + 150; }));
        // The form was drawn, and drawn once more; nothing after that.
        EXPECT_LE(static_cast<platform::HeadlessScreenWindow&>(*app.game_base().screen())
                      .frames_presented(),
                  frames_before_sleep);
        queue.destroy_window(probe);
    }
    unsetenv("OSTREL_DISPLAY");
}

}  // namespace

}  // namespace foundation
