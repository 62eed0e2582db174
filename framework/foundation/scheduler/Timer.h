#pragma once

#include <memory>

namespace foundation {

class CTimer;
class TimerListener;

// A one-shot timer that calls its listener on the GUI thread.
class Timer {
public:
    explicit Timer(TimerListener* listener);
    // Cancels the timer; the listener is not called any more.
    virtual ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // (Re)starts the timer: the listener is called once, seconds from now. A
    // start before the previous one fired replaces it.
    void after(double seconds);
    // Stops a started timer; nothing for an idle one.
    void cancel();
    // Started and not yet fired or cancelled.
    bool is_pending() const;

    TimerListener* listener() const { return listener_; }

private:
    std::unique_ptr<CTimer> timer_;
    TimerListener* listener_{nullptr};
};

}  // namespace foundation
