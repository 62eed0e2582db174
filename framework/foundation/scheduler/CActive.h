#pragma once

#include <atomic>

namespace foundation {

// An object with one outstanding request at a time. It is made active when the
// request is issued (CActiveScheduler::set_active); when the request completes
// (CActiveScheduler::notify, from any thread) the scheduler calls run on the
// GUI thread. Identity matters: active objects are never copied.
class CActive {
public:
    // Inactive, with the next id of the process.
    CActive();
    // Destroying an active object is a broken invariant (fatal report).
    virtual ~CActive();
    CActive(const CActive&) = delete;
    CActive& operator=(const CActive&) = delete;

    // The request completed. Runs on the GUI thread with the object already
    // inactive again, so it may issue the next request or delete itself.
    virtual void run() = 0;
    // Makes the outstanding request complete at once (CActiveScheduler::
    // cancel_wait waits for that completion).
    virtual void do_cancel() = 0;

    bool is_active() const { return active_.load(); }
    // From a process-wide counter that starts at 1; used in fatal reports.
    int id() const { return id_; }

private:
    friend class CActiveScheduler;

    // Read by notify on other threads.
    std::atomic<bool> active_{false};
    int id_{0};
};

}  // namespace foundation
