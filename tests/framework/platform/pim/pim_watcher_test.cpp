/*
 * Tests PimWatcher, which turns writes to the PIM store into messages posted to windows subscribed
 * to a folder. Writes go through a separate PimStore connection, and MessageRecorder windows
 * collect messages in the range 0x8100 to 0x8107. Per the expectations here, 0x8100 marks a
 * created item, 0x8101 a deleted one and 0x8102 a changed one, each carrying the oid and the
 * folder. Subscription ties subscribe and unsubscribe to scope; since subscriptions are locals of
 * each test body, they end before the fixture's queue_ is destroyed.
 */
#include "framework/platform/pim/PimWatcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "framework/platform/pim/PimStore.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempDevice.h"

using platform::kCalendarFolder;
using platform::kContactsFolder;
using platform::PimStore;
using platform::PimWatcher;
using Entry = MessageRecorder::Entry;

namespace {

// Upper bound, in milliseconds, on how long a test waits for the watcher thread's messages.
constexpr int kWaitMs = 5000;

// Ends its subscription however the test ends, before the queue goes.
class Subscription {
public:
    // A token of 0 means the subscription was not made; the tests assert it is nonzero.
    Subscription(platform::MessageQueue& queue, platform::WindowHandle window, uint32_t folder)
        : token_(PimWatcher::subscribe(queue, window, folder)) {}
    ~Subscription() { end(); }
    uint64_t token() const { return token_; }
    // Zeroing the token makes end repeatable, so an explicit end followed by the destructor
    // unsubscribes only once.
    void end() {
        if (token_ != 0) {
            PimWatcher::unsubscribe(token_);
        }
        token_ = 0;
    }

private:
    uint64_t token_;
};

// Writes come through a connection of their own, as from another program.
class PimWatcherTest : public ::testing::Test {
protected:
    // device_ is declared before writer_, and members initialize in declaration order, so
    // device_.root() is ready here.
    PimWatcherTest() : writer_(PimStore::open(PimStore::file_in(device_.root()))) {}

    // Gives folder ids the intptr_t type that the expected Entry values are built with.
    intptr_t folder(uint32_t value) { return static_cast<intptr_t>(value); }

    TempDevice device_;
    std::unique_ptr<PimStore> writer_;
    platform::MessageQueue queue_;
};

}  // namespace

TEST_F(PimWatcherTest, EachWindowGetsTheChangesOfItsFolder) {
    // Both recorders accept the same range, so only the folder each one subscribes to decides
    // which messages it gets.
    MessageRecorder contacts(queue_, 0x8100, 0x8107);
    MessageRecorder calendar(queue_, 0x8100, 0x8107);
    Subscription a(queue_, contacts.window(), kContactsFolder);
    Subscription b(queue_, calendar.window(), kCalendarFolder);
    ASSERT_NE(a.token(), 0u);
    ASSERT_NE(b.token(), 0u);
    const uint32_t contact = writer_->add(kContactsFolder, {});
    const uint32_t event = writer_->add(kCalendarFolder, {});
    // A change with an empty value list is still reported, as a 0x8102 message.
    ASSERT_TRUE(writer_->change(contact, {}));
    ASSERT_TRUE(writer_->remove(event));
    ASSERT_TRUE(contacts.wait_for(2, kWaitMs));
    ASSERT_TRUE(calendar.wait_for(2, kWaitMs));
    // Pumps a further 100 ms after the awaited messages, so any extra message shows up and fails
    // the equality checks.
    contacts.pump_for(100);
    const std::vector<Entry> to_contacts = {{0x8100, contact, folder(kContactsFolder)},
                                            {0x8102, contact, folder(kContactsFolder)}};
    const std::vector<Entry> to_calendar = {{0x8100, event, folder(kCalendarFolder)},
                                            {0x8101, event, folder(kCalendarFolder)}};
    EXPECT_EQ(contacts.messages(), to_contacts);
    EXPECT_EQ(calendar.messages(), to_calendar);
}

TEST_F(PimWatcherTest, OnlyChangesAfterTheSubscriptionArrive) {
    // This item is added before subscribing and must not be delivered.
    writer_->add(kContactsFolder, {});
    MessageRecorder window(queue_, 0x8100, 0x8107);
    Subscription subscription(queue_, window.window(), kContactsFolder);
    const uint32_t later = writer_->add(kContactsFolder, {});
    ASSERT_TRUE(window.wait_for(1, kWaitMs));
    window.pump_for(100);
    const std::vector<Entry> expected = {{0x8100, later, folder(kContactsFolder)}};
    EXPECT_EQ(window.messages(), expected);
}

TEST_F(PimWatcherTest, ThreadStopsWithTheLastSubscription) {
    MessageRecorder window(queue_, 0x8100, 0x8107);
    Subscription first(queue_, window.window(), kContactsFolder);
    Subscription second(queue_, window.window(), kCalendarFolder);
    // With one subscription left, the watcher thread keeps running; ending the last one stops it.
    first.end();
    EXPECT_TRUE(PimWatcher::running());
    second.end();
    EXPECT_FALSE(PimWatcher::running());
    // Nothing arrives once the subscriptions are gone.
    writer_->add(kContactsFolder, {});
    window.pump_for(100);
    EXPECT_TRUE(window.messages().empty());
}

// Queues come and go while writes keep the thread posting: every
// subscription ends before its queue, and no post reaches a queue that is
// gone.
TEST(PimWatcherQueues, QueuesMadeAndDestroyedWhileWritesGoOn) {
    TempDevice device;
    auto writer = PimStore::open(PimStore::file_in(device.root()));
    for (int round = 0; round < 5; ++round) {
        // Each round builds and destroys its own queue. The subscription is declared after the
        // queue and recorder, so it ends first even if the explicit end is skipped.
        platform::MessageQueue queue;
        MessageRecorder window(queue, 0x8100, 0x8107);
        Subscription subscription(queue, window.window(), kContactsFolder);
        for (int i = 0; i < 20; ++i) {
            writer->add(kContactsFolder, {});
        }
        // The result is not asserted here; the check below only requires that something arrived.
        window.wait_for(1, kWaitMs);
        subscription.end();
        EXPECT_FALSE(window.messages().empty());
    }
}

// While inotify tells the thread of every write it sleeps without a limit:
// a process at rest is never woken to look at an unchanged log. Where it
// cannot watch, it looks on a period, and the changes still arrive.
TEST_F(PimWatcherTest, SleepsUntilTheStoreIsWrittenAndPollsOnlyWithoutInotify) {
    struct Case {
        const char* name;
        bool inotify;
        int wait_limit_ms;
    };
    // A limit of -1 means waiting without a limit while inotify watches the store, and 100 is the
    // polling period without it.
    const Case cases[] = {{"inotify", true, -1}, {"no inotify", false, 100}};
    struct Refusal {
        // The destructor restores inotify even when an ASSERT returns early from the loop.
        explicit Refusal(bool refused) { PimWatcher::refuse_inotify(refused); }
        ~Refusal() { PimWatcher::refuse_inotify(false); }
    };
    for (const Case& c : cases) {
        const Refusal refusal(!c.inotify);
        MessageRecorder window(queue_, 0x8100, 0x8107);
        Subscription subscription(queue_, window.window(), kContactsFolder);
        // The loop treats 0 as not yet set by the watcher thread and polls it every 5 ms, up to
        // kWaitMs.
        for (int waited = 0; PimWatcher::wait_limit_ms() == 0 && waited < kWaitMs; waited += 5) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_EQ(PimWatcher::wait_limit_ms(), c.wait_limit_ms) << c.name;
        const uint32_t contact = writer_->add(kContactsFolder, {});
        ASSERT_TRUE(window.wait_for(1, kWaitMs)) << c.name;
        const std::vector<Entry> expected = {{0x8100, contact, folder(kContactsFolder)}};
        EXPECT_EQ(window.messages(), expected) << c.name;
    }
}

TEST_F(PimWatcherTest, FollowsTheProcessToAnotherDevice) {
    MessageRecorder first(queue_, 0x8100, 0x8107);
    Subscription old_device(queue_, first.window(), kContactsFolder);
    // The new TempDevice moves the process, so the subscription made after it watches the new
    // device's store.
    TempDevice other;
    MessageRecorder second(queue_, 0x8100, 0x8107);
    Subscription new_device(queue_, second.window(), kContactsFolder);
    auto writer = PimStore::open(PimStore::file_in(other.root()));
    const uint32_t oid = writer->add(kContactsFolder, {});
    ASSERT_TRUE(second.wait_for(1, kWaitMs));
    second.pump_for(100);
    const std::vector<Entry> expected = {{0x8100, oid, folder(kContactsFolder)}};
    EXPECT_EQ(second.messages(), expected);
    // The window subscribed before the move receives nothing from a write to the new device.
    EXPECT_TRUE(first.messages().empty());
}
