#pragma once

#include <atomic>
#include <deque>
#include <vector>

#include "framework/foundation/core/Mutex.h"
#include "framework/foundation/core/Singleton.h"
#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/Message.h"

namespace foundation {

class CActive;
class CTimer;

// Runs completed active objects on the GUI thread, from the message loop.
//
// Completions are queued in the pending list and announced by posting
// WM_ACTIVE_OBJECTS (WM_USER + 5) to the scheduler's hidden window; the loop's
// dispatch of that message runs them in order of arrival. One-shot timers wait
// in the timer list and share one window timer (id 1 of the hidden window)
// that always points at the nearest due time.
//
// One per process, made by the application after the message queue exists.
// notify is the only operation for other threads; everything else, and every
// run, happens on the GUI thread. Every misuse is a fatal report.
class CActiveScheduler : public Singleton<CActiveScheduler> {
public:
    // window_class_name is the application's ("HideraClass_" + program); the
    // hidden window's class and title are "CActive" followed by it.
    explicit CActiveScheduler(WStringView window_class_name);
    // Fatal while objects are still active.
    virtual ~CActiveScheduler();

    // The request of the object was issued.
    void set_active(CActive* object);
    // The request of the object completed; any thread.
    void notify(CActive* object);
    // Cancels the outstanding request of an active object and waits until it
    // has completed, without running the object. Nothing for an idle object.
    void cancel_wait(CActive* object);
    // Runs completed objects, also those completed meanwhile, until none is
    // left (the hidden window's WM_ACTIVE_OBJECTS).
    void process_actives();
    // Completes due timers and arms the window timer for the nearest one (the
    // hidden window's WM_TIMER with id 1).
    void update_timers();

    platform::WindowHandle window() const { return window_; }
    // Objects made active and not yet run or cancelled.
    int live_count() const { return live_.load(); }

    // The window timer's id, and the delay from which on a timer does not arm
    // it by itself (about 2.8 hours).
    static constexpr uintptr_t kTimerId = 1;
    static constexpr int64_t kNoTimerDelay = 10'000'000;

private:
    friend class CTimer;

    // CTimer::after: the timer waits for its due time.
    void add_timer(CTimer* timer);
    bool remove_pending(CActive* object);
    void make_inactive(CActive* object);

    Mutex mutex_;
    std::atomic<int> live_{0};
    std::deque<CActive*> pending_;  // guarded by mutex_
    std::vector<CTimer*> timers_;   // GUI thread only
    platform::WindowHandle window_{platform::WindowHandle::none};
};

}  // namespace foundation
