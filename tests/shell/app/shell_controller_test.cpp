/*
 * Drives the shell controller in process through the ShellTest fixture. A start with a command
 * word shows the splash and schedules a timed load that builds the item store and the home screen.
 * Starts handed over by a second instance are logged, deferred or applied. Each test moves the
 * virtual clock with run_for and then checks the form stack, the controller's timers, registry
 * values and the log text returned by take_log. Tests that loop reset the controller before the
 * next start, so only one controller and its timers are alive at a time.
 */
#include "shell/app/ShellController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/core/Document.h"
#include "framework/foundation/program/ForegroundWindow.h"
#include "framework/foundation/scheduler/Timer.h"
#include "framework/foundation/scheduler/TimerListener.h"
#include "shell/app/Splash.h"
#include "shell/home/FormMain.h"
#include "shell/store/ItemStore.h"
#include "shell/store/ShellEvent.h"
#include "tests/shell/app/ShellFixture.h"

namespace panemo {

namespace {

// The program's own key, where the FirstScreen and WindowedMode values the cases set and read are
// kept.
constexpr const WChar* kProgramKey = ShellController::kProgramKey;

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Every event the item store tells its listeners.
class EventLog : public DocumentListener<ShellEvent> {
public:
    void on_document_refresh(const ShellEvent& event) override { events.push_back(event); }
    // Takes a pointer to one of ShellEvent's bool members and counts the logged events that have
    // it set, e.g. count(&ShellEvent::refresh_status) gives 1 after a single status tick.
    int count(bool ShellEvent::*flag) const {
        int n = 0;
        for (const ShellEvent& event : events) {
            n += event.*flag ? 1 : 0;
        }
        return n;
    }
    std::vector<ShellEvent> events;
};

// Hands a command word to the controller when it fires: a second start that
// the window delivers while the load step pumps messages.
class LateStart : public TimerListener {
public:
    LateStart(ShellController& controller, WString command)
        : controller_(controller), command_(std::move(command)) {}
    void on_timer(Timer*) override { controller_.on_other_instance_started(command_); }
    // Built with this object as its listener, so when the timer fires the second start is handed
    // to the controller from inside whatever loop is pumping at that moment.
    Timer timer{this};

private:
    ShellController& controller_;
    WString command_;
};

class ShellControllerTest : public ShellTest {
protected:
    // Starts at 99 so that a missing FirstScreen value reads back as 99, the cases' mark for never
    // written.
    static uint32_t first_screen_value() {
        uint32_t value = 99;
        registry_read_dword(kProgramKey, u"FirstScreen", value);
        return value;
    }
};

}  // namespace

TEST(ShellCommandWords, OnlyTheThreeWordsStartTheShellExactly) {
    // Only the three exact lowercase words are accepted; a change of case, a trailing space or a
    // suffix on an accepted word, the bare "splash" and the empty string are all refused.
    const std::pair<const WChar*, bool> cases[] = {
        {u"run", true},   {u"lock", true},    {u"runsplash", true}, {u"RUN", false},
        {u"", false},     {u"lockup", false}, {u"Run", false},      {u"run ", false},
        {u"run1", false}, {u"splash", false},
    };
    for (const auto& [word, accepted] : cases) {
        // Streams the word's length because a UTF-16 string can't be printed directly, which still
        // tells the failing case apart.
        EXPECT_EQ(ShellController::accepts(word), accepted) << std::u16string(word).size();
    }
}

TEST_F(ShellControllerTest, TheSplashComesFirstAndTheHomeScreenIsLoadedBehindIt) {
    start(ShellController::kRun);
    Splash* splash = controller->splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(app().top_form(), splash);
    ASSERT_NE(splash->waiting(), nullptr);
    EXPECT_TRUE(controller->load_timer().is_pending());
    EXPECT_TRUE(controller->status_timer().is_pending());
    // Right after start only the splash exists; the store appears once the load timer has fired.
    EXPECT_EQ(controller->store(), nullptr) << "built behind the splash";
    EXPECT_EQ(app().listener, controller.get());
    // 600 ms is well past the load step's delay, so the load has run and the splash has been taken
    // off.
    run_for(600);
    ASSERT_NE(controller->store(), nullptr);
    ASSERT_NE(controller->form_main(), nullptr);
    EXPECT_EQ(ItemStore::instance(), controller->store());
    EXPECT_EQ(app().top_form(), controller->form_main());
    EXPECT_EQ(app().form_count(), 1u) << "the splash is off the stack";
    EXPECT_EQ(controller->splash(), splash) << "kept until the controller goes";
    EXPECT_FALSE(controller->load_timer().is_pending());
    EXPECT_TRUE(properties.loaded());
    // The splash's "life 2" log line is the marker these tests use for the load having finished.
    EXPECT_TRUE(has(take_log(), "FormSplast life 2"));
}

// The tour shows on the device's first "runsplash" start only; a running
// shell given "runsplash" reads the flag without writing it.
TEST_F(ShellControllerTest, TheTourIsShownOnTheFirstRunsplashStartOnly) {
    struct Case {
        const WChar* word;
        bool written_before;
        bool tour;
        uint32_t after;  // 99: never written
    };
    const Case cases[] = {
        {ShellController::kRunSplash, false, true, 0},
        {ShellController::kRunSplash, true, false, 0},
        {ShellController::kRun, false, false, 99},
        {ShellController::kLock, false, false, 99},
    };
    // Each case clears FirstScreen and, if asked, writes 0 first. So a first runsplash start
    // writes 0 and requests the tour, a second one finds 0 and doesn't, and run and lock never
    // touch the value.
    for (const Case& c : cases) {
        registry_delete_value(kProgramKey, u"FirstScreen");
        if (c.written_before) {
            ASSERT_TRUE(registry_write_dword(kProgramKey, u"FirstScreen", 0));
        }
        start(c.word);
        EXPECT_EQ(controller->tour_requested(), c.tour) << std::u16string(c.word).size();
        EXPECT_EQ(first_screen_value(), c.after);
        // Dropped before the next start so two controllers never share the application.
        controller.reset();
    }
    registry_delete_value(kProgramKey, u"FirstScreen");
    start_loaded();
    // FirstScreen was deleted above, so a runsplash handed to a running shell requests the tour
    // but must leave the value unwritten (still 99).
    controller->on_other_instance_started(ShellController::kRunSplash);
    EXPECT_TRUE(controller->tour_requested()) << "never shown on this device";
    EXPECT_EQ(first_screen_value(), 99u);
}

TEST_F(ShellControllerTest, MissingContentEndsTheProgramWithItsMessage) {
    // Without a language or a skin of the user's choice any other is taken:
    // each case removes them all.
    struct Case {
        std::vector<const char*> removed;
        const char* message;
    };
    const Case cases[] = {
        {{"skins/bin/splash.skin"}, "Panemo: No languages, please reinstall\n"},
        {{"English.lng", "Russian.lng"}, "Panemo: No languages, please reinstall\n"},
        {{"skins/bin/default.skin", "skins/bin/light.skin"},
         "Panemo: No skins found, please reinstall"},
    };
    for (const Case& c : cases) {
        // Reinstalls the full content on each pass so that removals from earlier cases don't build
        // up.
        install();
        for (const char* file : c.removed) {
            // Each removal has to succeed, so a renamed content file fails the case instead of
            // letting it pass without testing anything.
            ASSERT_TRUE(std::filesystem::remove(device.host(std::string(kFolder) + file))) << file;
        }
        testing::internal::CaptureStderr();
        start(ShellController::kRun);
        // 150 ms is past the load step's 0.1 s delay, so the failing load has had its turn before
        // the quit request is checked.
        clock_->advance(150);
        const bool quit = quit_requested();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_TRUE(has(said, c.message)) << c.removed[0] << ": " << said;
        EXPECT_TRUE(quit) << c.removed[0];
        EXPECT_EQ(controller->form_main(), nullptr) << c.removed[0];
        EXPECT_EQ(controller->store(), nullptr) << c.removed[0];
        controller.reset();
    }
}

// A start handed over while the load pumps messages waits for the load's
// end: applied at once it would show a second splash and load again under
// the running load.
TEST_F(ShellControllerTest, AStartDuringTheLoadIsAppliedWhenTheLoadEnds) {
    for (const WChar* word :
         {ShellController::kRun, ShellController::kLock, ShellController::kRunSplash}) {
        // With FirstScreen already written, a handed-over runsplash can't also request the tour
        // and cloud the check.
        ASSERT_TRUE(registry_write_dword(kProgramKey, u"FirstScreen", 0));
        start(ShellController::kRun);
        Splash* splash = controller->splash();
        // Due with the load step, so it fires inside the load's first pump.
        LateStart late(*controller, word);
        // Due at the same time as the load step, so it fires while the load is pumping messages.
        late.timer.after(ShellController::kLoadDelay);
        run_for(600);
        const std::string log = take_log();
        EXPECT_TRUE(has(log, "start during the load: ")) << log;
        EXPECT_EQ(controller->splash(), splash) << "no second splash";
        EXPECT_FALSE(controller->load_timer().is_pending()) << "no second load";
        EXPECT_EQ(app().top_form(), controller->form_main());
        EXPECT_EQ(app().form_count(), 1u);
        // The deferred word is still applied in the end and becomes the controller's command line.
        EXPECT_EQ(controller->command_line(), word);
        EXPECT_EQ(controller->lock_requested(), WStringView(word) == ShellController::kLock);
        // The load-end marker must come before the handed-over start's log line; this ordering is
        // what proves the start was deferred.
        EXPECT_LT(log.find("FormSplast life 2"), log.find("on_other_instance_started1:"))
            << "applied after the load";
        controller.reset();
    }
}

TEST_F(ShellControllerTest, AStartBeforeTheLoadShowsTheSplashAgainAndRestartsIt) {
    start(ShellController::kRun);
    // 50 ms is still short of the load's 100 ms delay, so the second start arrives while only the
    // splash is up.
    run_for(50);
    controller->on_other_instance_started(ShellController::kLock);
    EXPECT_NE(controller->splash(), nullptr);
    EXPECT_EQ(app().form_count(), 1u) << "the new splash in place of the old";
    // 110 ms after the first start but only 60 ms after the second, and the load restarted with
    // the second start, so nothing is loaded yet.
    run_for(60);
    EXPECT_EQ(controller->form_main(), nullptr) << "due 0.1 s after the second start";
    run_for(500);
    ASSERT_NE(controller->form_main(), nullptr);
    EXPECT_EQ(app().top_form(), controller->form_main());
}

// "lock" handed to a running shell engages the lock screen and brings the
// shell to the front: on an unlocked device only after the lock is on.
TEST_F(ShellControllerTest, LockFromASecondStartComesToTheFrontAfterTheLockOnAnUnlockedDevice) {
    // 0 is an unlocked device; both nonzero values count as locked.
    for (const uint32_t device_lock : {0u, 1u, 2u}) {
        ASSERT_TRUE(registry_write_dword(ShellController::kDeviceStateKey, u"Lock", device_lock));
        start_loaded();
        // Kept alive for the loop body so the shell is behind another program when the start is
        // handed over.
        const auto other = headless_loop::another_program_in_front();
        // Throws away the load's log so the next read holds only what the handed-over lock wrote.
        take_log();
        controller->on_other_instance_started(ShellController::kLock);
        const std::string log = take_log();
        EXPECT_TRUE(controller->lock_requested());
        EXPECT_TRUE(has(log, "is lock :")) << log;
        EXPECT_TRUE(has(log, device_lock ? "lock true" : "lock false")) << log;
        // A locked device takes the "to front1" path straight away; an unlocked one takes "to
        // front2" once the lock is on.
        EXPECT_EQ(has(log, "\nto front1"), device_lock != 0) << log;
        EXPECT_EQ(has(log, "\nto front2"), device_lock == 0) << log;
        EXPECT_TRUE(main_window_in_front()) << device_lock;
        controller.reset();
    }
}

TEST_F(ShellControllerTest, EveryHandedOverWordIsLoggedAndBringsTheShellToTheFront) {
    start_loaded();
    // Refused words and the empty string are also stored as the command line and bring the shell
    // forward; none of them, not even "lockup" or "run", sets the lock request.
    for (const WChar* word : {u"RUN", u"lockup", u"run", u""}) {
        const auto other = headless_loop::another_program_in_front();
        controller->on_other_instance_started(word);
        EXPECT_TRUE(main_window_in_front()) << std::u16string(word).size();
        EXPECT_EQ(controller->command_line(), word);
        EXPECT_FALSE(controller->lock_requested());
    }
    EXPECT_TRUE(has(take_log(), " on_other_instance_started1:RUN\n"));
}

// The home screen posts status refreshes of its own, so the controller's
// tick is followed through its timer.
TEST_F(ShellControllerTest, TheStatusTickRunsOnlyWhileActiveAndComesAtOnceOnActivation) {
    start_loaded();
    EXPECT_TRUE(controller->status_timer().is_pending());
    controller->on_deactivate();
    EXPECT_FALSE(controller->status_timer().is_pending());
    run_for(30'000);
    EXPECT_FALSE(controller->status_timer().is_pending()) << "no ticks while inactive";
    // Created after deactivation, so the first event it records is the one sent on activation.
    EventLog events;
    controller->on_activate();
    ASSERT_GE(events.events.size(), 1u);
    const ShellEvent& activation = events.events[0];
    EXPECT_TRUE(activation.refresh_programs && activation.refresh_status &&
                activation.refresh_tasks && activation.refresh_contacts &&
                activation.refresh_files);
    // Activation asks for every list refresh but neither a layout change nor a lock status update.
    EXPECT_FALSE(activation.layout_changed || activation.lock_status_update);
    events.events.clear();
    run_for(100);
    // The first tick follows activation within 100 ms instead of after the full 10 s period.
    EXPECT_EQ(events.count(&ShellEvent::refresh_status), 1) << "the first tick at once";
    EXPECT_TRUE(controller->status_timer().is_pending()) << "and every 10 s from then on";
}

TEST_F(ShellControllerTest, LockupAndAResolutionChangeReachTheStoresListeners) {
    start_loaded();
    EventLog events;
    controller->on_other_instance_started(ShellController::kLockUp);
    controller->on_resolution_changed();
    // Exactly two events, in call order: lockup brings only the lock status update and the
    // resolution change only the layout change.
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_TRUE(events.events[0].lock_status_update);
    EXPECT_FALSE(events.events[0].layout_changed);
    EXPECT_TRUE(events.events[1].layout_changed);
    EXPECT_FALSE(events.events[1].lock_status_update);
    EXPECT_TRUE(has(take_log(), "Starter lockup\n"));
}

TEST_F(ShellControllerTest, TheWindowedModeValueChoosesTheModeOfTheLoad) {
    for (const bool windowed : {true, false}) {
        ASSERT_TRUE(registry_write_dword(kProgramKey, u"WindowedMode", windowed ? 1 : 0));
        start_loaded();
        EXPECT_EQ(app().is_windowed(), windowed);
        // The screens' way back to full screen leaves a windowed shell so.
        ShellController::reenter_fullscreen(app());
        EXPECT_EQ(app().is_windowed(), windowed);
        controller->set_window_mode(!windowed);
        EXPECT_EQ(app().is_windowed(), !windowed);
        controller.reset();
        // The application outlives each controller, so it is put back to full screen before the
        // next pass's load.
        app().set_windowed(false);
    }
}

}  // namespace panemo
