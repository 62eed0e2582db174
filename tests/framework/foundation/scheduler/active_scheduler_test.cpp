/*
 * Tests CActiveScheduler using Request objects that log their name when run. set_active registers
 * an object, and notify, from any thread, marks it completed and posts a wake-up to the
 * scheduler's hidden window. Dispatching one wake-up runs every completed object in arrival order,
 * including objects completed during that pass. cancel_wait blocks the GUI thread, serving sends
 * but leaving posted messages queued, until the object completes, then deactivates it without
 * running it. Death tests check the fatal reports for misuse, and the last test checks per-object
 * ids.
 */
#include "framework/foundation/scheduler/CActiveScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/foundation/scheduler/CActive.h"
#include "tests/framework/foundation/scheduler/SchedulerFixture.h"

namespace foundation {

namespace {

// An active object whose request completes when the test (or a thread of the
// test) says so. It writes its name into a shared log when it runs.
class Request : public CActive {
public:
    // The log is held by reference, so it must outlive the request.
    Request(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}

    // Logs first, so a hook that completes other objects shows up after this name.
    void run() override {
        log_.push_back(name_);
        if (on_run) {
            on_run();
        }
    }
    // Called through cancel_wait only for an active object; the idle case shows it is skipped
    // otherwise.
    void do_cancel() override {
        if (on_cancel) {
            on_cancel();
        }
    }

    std::function<void()> on_run;
    std::function<void()> on_cancel;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

using ActiveSchedulerTest = SchedulerTest;

TEST_F(ActiveSchedulerTest, HiddenWindowIsNamedAfterTheApplication) {
    WString name, title;
    ASSERT_TRUE(queue->window_class_name(scheduler->window(), name));
    ASSERT_TRUE(queue->window_title(scheduler->window(), title));
    // The class name and title are the constructor's name with "CActive" in front.
    EXPECT_EQ(name, u"CActiveHideraClass_Test");
    EXPECT_EQ(title, u"CActiveHideraClass_Test");
    EXPECT_EQ(CActiveScheduler::instance(), scheduler.get());
}

TEST_F(ActiveSchedulerTest, CompletedObjectsRunInOrderOfArrivalFromTheLoop) {
    std::vector<std::string> log;
    Request a("a", log), b("b", log);
    scheduler->set_active(&a);
    scheduler->set_active(&b);
    EXPECT_EQ(scheduler->live_count(), 2);
    // b is notified first, so it runs first whatever order the objects were registered in.
    scheduler->notify(&b);
    scheduler->notify(&a);
    EXPECT_TRUE(log.empty()) << "runs wait for the loop";
    EXPECT_EQ(pump(), 2) << "one wake-up per notification";
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
    EXPECT_FALSE(a.is_active());
    // Running an object deactivates it and lowers the live count.
    EXPECT_EQ(scheduler->live_count(), 0);
}

TEST_F(ActiveSchedulerTest, RunsCompletedDuringAPassJoinThatPass) {
    std::vector<std::string> log;
    Request a("a", log), b("b", log), c("c", log);
    scheduler->set_active(&a);
    scheduler->set_active(&b);
    scheduler->set_active(&c);
    // While a runs, b is completed from another thread and c from the GUI thread itself.
    a.on_run = [&] {
        // Another thread completes b while the GUI thread is inside a's run.
        std::thread worker([&] { scheduler->notify(&b); });
        worker.join();
        scheduler->notify(&c);
    };
    scheduler->notify(&a);
    platform::Message message;
    ASSERT_TRUE(queue->peek(message, platform::PeekMode::remove));
    // Only one wake-up is dispatched, so b and c must run within a's pass.
    queue->dispatch(message);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    // Three notifications posted three wake-ups; the first ran all three objects, and the other
    // two run nothing.
    EXPECT_EQ(pump(), 2) << "the surplus wake-ups find the list empty";
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(ActiveSchedulerTest, NotificationsFromAnotherThreadWakeABlockingGet) {
    std::vector<std::string> log;
    Request a("a", log);
    scheduler->set_active(&a);
    // Ending the loop from inside the run proves the worker's notification woke the blocking get.
    a.on_run = [&] { queue->post_quit(0); };
    std::thread worker([&] { scheduler->notify(&a); });
    platform::Message message;
    while (queue->get(message)) {
        queue->dispatch(message);
    }
    worker.join();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

// Completes a request from a worker thread while the GUI thread surely waits
// inside cancel_wait: the worker first sends to the gate window, and that send
// can only be served by the wait's get.
class CancelWaitTest : public ActiveSchedulerTest {
protected:
    // Joins a worker left running by a failed assertion; destroying a joinable std::thread
    // terminates the process.
    ~CancelWaitTest() override {
        if (worker.joinable()) {
            worker.join();
        }
    }

    // The worker's blocking send can only be served by the wait's own get, so its notify surely
    // comes after cancel_wait has started waiting; before runs between the two.
    void complete_during_wait(Request& request, std::function<void()> before = nullptr) {
        request.on_cancel = [this, &request, before] {
            worker = std::thread([this, &request, before] {
                queue->send(gate, kGateMessage);
                if (before) {
                    before();
                }
                scheduler->notify(&request);
            });
        };
    }

    // A message distinct from the WM_USER post, so sends_served counts only the worker's send.
    static constexpr uint32_t kGateMessage = platform::WM_USER + 9;
    int sends_served = 0;
    const platform::WindowHandle gate = queue->create_window(
        u"Gate", u"", [this](platform::WindowHandle, uint32_t message, uintptr_t, intptr_t) {
            sends_served += message == kGateMessage ? 1 : 0;
            return intptr_t{0};
        });
    std::thread worker;
};

TEST_F(CancelWaitTest, WaitsForTheCompletionWithoutRunning) {
    std::vector<std::string> log;
    Request slow("slow", log), other("other", log);
    scheduler->set_active(&slow);
    scheduler->set_active(&other);
    scheduler->notify(&other);
    // A posted message that the wait must leave in the queue.
    queue->post(gate, platform::WM_USER, 1);
    complete_during_wait(slow);

    scheduler->cancel_wait(&slow);
    worker.join();
    EXPECT_FALSE(slow.is_active());
    // Only "other" is still live; "slow" was deactivated without being logged.
    EXPECT_EQ(scheduler->live_count(), 1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(sends_served, 1) << "sends are served while waiting";

    platform::Message message;
    ASSERT_TRUE(queue->get(message));
    EXPECT_EQ(message.window, gate) << "other messages stayed queued, in order";
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"other"})) << "other pending objects still run";
}

TEST_F(CancelWaitTest, QuitRequestedDuringTheWaitStillEndsTheRunLoop) {
    std::vector<std::string> log;
    Request slow("slow", log), other("other", log);
    scheduler->set_active(&slow);
    scheduler->set_active(&other);
    // During the wait the worker posts a quit and then completes "other".
    complete_during_wait(slow, [&] {
        queue->post_quit(5);
        scheduler->notify(&other);
    });

    scheduler->cancel_wait(&slow);
    worker.join();
    EXPECT_FALSE(slow.is_active());
    // The quit did not end the wait early.
    EXPECT_EQ(scheduler->live_count(), 1) << "the wait went on to the completion";

    platform::Message message;
    while (queue->get(message)) {
        queue->dispatch(message);
    }
    // get returns false on the quit and leaves it in message, with the wparam passed to post_quit.
    EXPECT_EQ(message.message, platform::WM_QUIT);
    EXPECT_EQ(message.wparam, 5u);
    EXPECT_TRUE(log.empty()) << "the quit request came before the wake-ups posted after it";
    pump();
    EXPECT_EQ(log, (std::vector<std::string>{"other"}));
}

// cancel_wait on an object that was never set active calls no do_cancel and posts nothing.
TEST_F(ActiveSchedulerTest, CancelWaitOfAnIdleObjectDoesNothing) {
    std::vector<std::string> log;
    Request idle("idle", log);
    bool cancelled = false;
    idle.on_cancel = [&] { cancelled = true; };
    scheduler->cancel_wait(&idle);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(pump(), 0);
}

using ActiveSchedulerDeathTest = ActiveSchedulerTest;

TEST_F(ActiveSchedulerDeathTest, SetActiveTwice) {
    std::vector<std::string> log;
    Request a("a", log);
    // The fatal report names the object by its id.
    const std::string expected =
        "Object " + std::to_string(a.id()) + " is already active @ CActiveScheduler::set_active";
    EXPECT_DEATH(
        {
            scheduler->set_active(&a);
            scheduler->set_active(&a);
        },
        expected);
}

TEST_F(ActiveSchedulerDeathTest, NotifyOfAnInactiveObject) {
    std::vector<std::string> log;
    Request a("a", log);
    const std::string expected =
        "Active object " + std::to_string(a.id()) + " is not active @ CActiveScheduler::notify";
    EXPECT_DEATH(scheduler->notify(&a), expected);
}

// Destroying an object that is still active is fatal; the id in the report is matched by pattern.
TEST_F(ActiveSchedulerDeathTest, DestroyingAnActiveObject) {
    std::vector<std::string> log;
    EXPECT_DEATH(
        {
            Request a("a", log);
            scheduler->set_active(&a);
        },
        "Active object [0-9]+ is already active @ CActive::~CActive");
}

// Resetting the scheduler while one object is still active is fatal, and the report gives the
// count.
TEST_F(ActiveSchedulerDeathTest, DestroyingTheSchedulerWhileObjectsLive) {
    std::vector<std::string> log;
    Request a("a", log);
    EXPECT_DEATH(
        {
            scheduler->set_active(&a);
            scheduler.reset();
        },
        "Some active objects still live while scheduler is terminating active_counter=1 @ \n");
}

// The fixture already holds a scheduler, so constructing a second one is fatal.
TEST_F(ActiveSchedulerDeathTest, SecondScheduler) {
    EXPECT_DEATH(CActiveScheduler second(u"HideraClass_Other"),
                 "Singleton is already instantiated");
}

// Ids are positive and rise by one with each object constructed.
TEST(ActiveObjectTest, IdsCountUpPerObject) {
    std::vector<std::string> log;
    Request a("a", log), b("b", log);
    EXPECT_GT(a.id(), 0);
    EXPECT_EQ(b.id(), a.id() + 1);
}

}  // namespace

}  // namespace foundation
