/*
 * Tests the Document listener mechanism and a few core helpers. Constructing a Listener registers
 * it with the one live Store, with no add_listener call, and notify calls listeners in
 * registration order. Listeners may be added or destroyed during a notify without being called
 * wrongly. Store is a singleton: instance() returns the live store, is cleared when it is
 * destroyed, and a second store ends the process. PtrVector ownership, SharedPtr release on
 * another thread and Library lookup of provided libraries are checked alongside.
 */
#include "framework/foundation/core/Document.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "framework/foundation/core/PtrVector.h"
#include "framework/foundation/core/SharedPtr.h"
#include "framework/foundation/libraries/Library.h"

namespace foundation {

namespace {

// The payload handed to every listener; only its value is logged.
struct Event {
    int value;
};

class Store : public Document<Event> {};

// Appends its name, the event value and a space to a shared log, then runs on_event so a test can
// change the listener set in the middle of a notify.
class Listener : public DocumentListener<Event> {
public:
    explicit Listener(std::string* log, std::string name) : log_(log), name_(std::move(name)) {}
    void on_document_refresh(const Event& event) override {
        *log_ += name_ + std::to_string(event.value) + " ";
        if (on_event) {
            on_event();
        }
    }
    std::function<void()> on_event;

private:
    std::string* log_;
    std::string name_;
};

// Counts its destructions into a shared log.
struct Tracked {
    Tracked(std::string* log, char name) : log(log), name(name) {}
    ~Tracked() { *log += name; }
    std::string* log;
    char name;
};

}  // namespace

TEST(Document, NotifiesInRegistrationOrder) {
    Store store;
    std::string log;
    // Both register on construction, so a is told before b.
    Listener a(&log, "a"), b(&log, "b");
    store.notify({1});
    EXPECT_EQ(log, "a1 b1 ");
}

TEST(Document, ListenerRegisteredTwiceIsCalledTwiceAndRemovedEntirely) {
    Store store;
    std::string log;
    {
        Listener a(&log, "a");
        // A second registration of the same listener makes one notify log it twice; its
        // destruction then removes both entries, leaving the count at 0.
        store.add_listener(&a);
        store.notify({1});
        EXPECT_EQ(log, "a1 a1 ");
    }
    EXPECT_EQ(store.listener_count(), 0u);
    store.notify({2});
    EXPECT_EQ(log, "a1 a1 ");
}

TEST(Document, ListenersMayComeAndGoDuringNotify) {
    Store store;
    std::string log;
    Listener first(&log, "f");
    auto doomed = std::make_unique<Listener>(&log, "d");
    std::unique_ptr<Listener> late;
    // Destroying doomed inside first's callback means "d1" never appears. late, made during event
    // 1, is first told of event 2, after s because it registered last.
    first.on_event = [&] {
        doomed.reset();  // removes a listener not yet called
        if (!late) {
            late = std::make_unique<Listener>(&log, "l");  // told from the next event
        }
    };
    Listener last(&log, "s");
    store.notify({1});
    EXPECT_EQ(log, "f1 s1 ");
    store.notify({2});
    EXPECT_EQ(log, "f1 s1 f2 s2 l2 ");
}

TEST(Document, ListenersOutliveTheDocumentSafely) {
    std::string log;
    // The store is destroyed before the listener, and destroying the listener afterwards must
    // still work.
    auto listener = std::make_unique<Listener>(&log, "a");
    { Store store; }
    listener.reset();
    auto store = std::make_unique<Store>();
    EXPECT_EQ(Store::instance(), store.get());
    store.reset();
    EXPECT_EQ(Store::instance(), nullptr);
    Store again;  // the pointer was cleared: a new one may be made
}

TEST(DocumentDeathTest, SecondInstanceIsFatal) {
    Store store;
    // The second construction exits with code 1 and a "Gluck:" message naming
    // Singleton::Singleton(); the parentheses are escaped because the text is a regular
    // expression.
    EXPECT_EXIT(Store second, ::testing::ExitedWithCode(1),
                "Gluck: Singleton is already instantiated @ Singleton::Singleton\\(\\)");
}

TEST(PtrVector, OwnsAndDestroysInOrder) {
    std::string log;
    {
        PtrVector<Tracked> v;
        v.push_back(std::make_unique<Tracked>(&log, 'a'));
        v.push_back(std::make_unique<Tracked>(&log, 'b'));
        // Inserting c at index 1 gives [a, c, b] and returns that index.
        EXPECT_EQ(v.insert(1, std::make_unique<Tracked>(&log, 'c')), 1u);
        EXPECT_EQ(v[1]->name, 'c');
        // pop_back hands b out without destroying it, so the log stays empty.
        auto taken = v.pop_back();
        EXPECT_EQ(taken->name, 'b');
        EXPECT_EQ(log, "");
        // clear destroys back to front: c, then a.
        v.clear();
        EXPECT_EQ(log, "ca");
        EXPECT_TRUE(v.empty());
        EXPECT_EQ(v.pop_back(), nullptr);
    }
    // b goes last, when taken leaves scope.
    EXPECT_EQ(log, "cab");
}

TEST(PtrVector, EraseOnlyElement) {
    std::string log;
    PtrVector<Tracked> v;
    v.push_back(std::make_unique<Tracked>(&log, 'x'));
    // erase returns the index it erased at, 0 here, and destroys the element at once.
    EXPECT_EQ(v.erase(0), 0u);
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(log, "x");
}

TEST(SharedPtr, LastReleaseDestroys) {
    std::string log;
    SharedPtr<Tracked> a = std::make_shared<Tracked>(&log, 's');
    SharedPtr<Tracked> b = a;
    a.reset();
    EXPECT_EQ(log, "");
    // The copy keeps the object alive after a.reset(); moving it into a thread and resetting it
    // there destroys the object by the time join returns.
    std::thread([moved = std::move(b)]() mutable { moved.reset(); }).join();
    EXPECT_EQ(log, "s");
}

namespace {
void phone_make_call() {}
}  // namespace

TEST(Library, OnlyProvidedLibrariesLoad) {
    Library::provide(u"phone.dll", {{"PhoneMakeCall", &phone_make_call}});
    // The provided "phone.dll" is found through a path with a directory and upper-case letters.
    const Library phone(u"\\Windows\\PHONE.DLL");
    EXPECT_TRUE(phone.is_loaded());
    EXPECT_EQ(phone.function("PhoneMakeCall"), &phone_make_call);
    // An unknown symbol gives null, and a library that was never provided is not loaded and yields
    // null for every symbol.
    EXPECT_EQ(phone.function("Missing"), nullptr);
    const Library missing(u"%windows%/evil.dll");
    EXPECT_FALSE(missing.is_loaded());
    EXPECT_EQ(missing.function("PhoneMakeCall"), nullptr);
}

}  // namespace foundation
