#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/Message.h"
#include "framework/platform/window_messages/MessageNumbers.h"

namespace platform {

// Which messages a get or peek looks at: those of one window (none: every
// window and the thread's own) whose number lies in first .. last (0 .. 0:
// every number).
struct MessageFilter {
    WindowHandle window{WindowHandle::none};
    uint32_t first{0};
    uint32_t last{0};

    bool takes_everything() const {
        return window == WindowHandle::none && first == 0 && last == 0;
    }
    bool matches(WindowHandle to, uint32_t message) const;
};

enum class PeekMode { keep, remove };

// A window timer as it stands: its period and the clock time it is due next.
struct TimerInfo {
    uint32_t period_ms{0};
    uint64_t due{0};
};

// The process's message queue, with its windows and their timers.
//
// Exactly one exists at a time: the program's start-up makes it (each test
// makes its own) and it lives until the program ends. The thread that makes it
// is the GUI thread: only that thread gets, peeks and dispatches, and every
// window procedure runs on it. post, send and post_quit may be called from any
// thread; other threads must be done with the queue before it is destroyed.
//
// get and peek look for work in this order, like the phone:
//  1. messages that other threads sent, which run their window procedure at
//     once and are not returned;
//  2. posted messages, oldest first; the quit request (post_quit) takes the
//     place it was requested at, after the messages posted before it;
//  3. WM_PAINT for an invalidated window;
//  4. WM_TIMER for a due window timer, the most overdue first.
// So timer messages come only when no posted message is waiting, and a timer
// that fell behind fires once, not once per missed period.
//
// The quit request is taken only by a get or peek that takes everything (an
// empty MessageFilter). A filtered get, such as one that waits for a single
// window's message, leaves it in place, so the run loop always sees it.
//
// Time comes from the process's Clock (Clock.h). When nothing is ready, a
// blocking get waits; with a virtual clock it does not wait for time to pass
// but advances the clock to the next due timer that it would return. When no
// such timer is armed either, only another thread can make progress: the get
// waits for one to post or send, and when none does within the virtual idle
// limit (10 s of real time unless set), the process stops with a report on
// standard error instead of hanging forever.
class MessageQueue {
public:
    // The calling thread becomes the GUI thread. A second queue while one
    // exists is a broken invariant and ends the process.
    MessageQueue();
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // The current queue, or null when none exists.
    static MessageQueue* instance();

    bool is_gui_thread() const { return std::this_thread::get_id() == gui_thread_; }

    // Windows. An empty procedure is default_window_proc. create_window sends WM_CREATE to the new
    // window before it returns. destroy_window sends WM_DESTROY, then forgets the window and its
    // timers; messages already posted to it are still returned by get but
    // dispatch ignores them. Both on the GUI thread.
    WindowHandle create_window(WStringView class_name, WStringView title, WindowProc proc);
    bool destroy_window(WindowHandle window);
    bool is_window(WindowHandle window) const;
    // The first window of the class, in creation order, or none.
    WindowHandle find_window(WStringView class_name) const;
    bool window_class_name(WindowHandle window, WString& out) const;
    bool window_title(WindowHandle window, WString& out) const;
    bool set_window_title(WindowHandle window, WStringView title);

    // Any thread. False when the window does not exist (none is always valid).
    bool post(WindowHandle window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    // On the GUI thread a direct call of the window procedure. From another
    // thread the message waits for the GUI thread's next get or peek and the
    // caller blocks until the procedure has returned. 0 for a missing window.
    intptr_t send(WindowHandle window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0);
    // send with a limit, in real milliseconds, on how long another thread
    // waits (UINT32_MAX: no limit). False (result untouched) when the window
    // does not exist or the time ran out; a message that timed out is still
    // handled later, after the sender has returned: whatever its parameters
    // point at must then be held by owner, which the queue keeps until the
    // message was handled.
    bool send_timeout(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam,
                      uint32_t timeout_ms, intptr_t& result,
                      std::shared_ptr<const void> owner = nullptr);
    // Requests the end of the run loop: WM_QUIT with the exit code in wParam.
    // A second request while one waits only changes the code.
    void post_quit(int exit_code);

    // Blocks until a message is ready and takes it. False exactly when the
    // message is WM_QUIT.
    bool get(Message& out, const MessageFilter& filter = {});
    // Never blocks and never advances the clock. True when a message was ready
    // (WM_QUIT included); with PeekMode::remove it is taken.
    bool peek(Message& out, PeekMode mode, const MessageFilter& filter = {});
    // Blocks like get until a message is ready, without taking it, or until
    // the clock reaches until (kNoDeadline: no limit), whichever comes
    // first. With a virtual clock it advances the clock to the earlier of
    // the two instead of waiting. True when a message is ready or one that
    // another thread sent was handled.
    static constexpr uint64_t kNoDeadline = UINT64_MAX;
    bool wait_until(uint64_t until);
    // Calls the message's window procedure and returns its result; 0 for a
    // thread message or a window that is gone.
    intptr_t dispatch(const Message& message);

    // Window timers by window and id. Setting a timer that exists re-arms it:
    // due again one full period from now. A period of 0 is taken as 1 ms, so
    // that a timer cannot fire again without time passing. False for a missing
    // window or timer.
    bool set_timer(WindowHandle window, uintptr_t id, uint32_t period_ms);
    bool kill_timer(WindowHandle window, uintptr_t id);
    std::optional<TimerInfo> timer(WindowHandle window, uintptr_t id) const;
    // The earliest due time of all timers.
    std::optional<uint64_t> next_timer_due() const;

    // Marks the window for one WM_PAINT; taking that message validates it.
    bool invalidate(WindowHandle window);

    // Called on the GUI thread by get and peek that take everything when they
    // find nothing ready, before get waits or advances a virtual clock. It
    // returns true when it made something happen (posted, advanced the clock),
    // so that the queue looks again. Input backends feed injected input this
    // way.
    using IdleHandler = std::function<bool()>;
    void set_idle_handler(IdleHandler handler);
    // How a get with the real clock waits when nothing is ready: a host
    // window that must keep reading its own events (a real display) waits
    // in its event loop instead of on the queue. wait(ms) returns after at
    // most ms milliseconds (kWaitForever: no limit) or when wake() is called;
    // wake() may be called on any thread, also before the wait begins, which
    // must then return at once; it is called whenever another thread posts or
    // sends.
    static constexpr uint32_t kWaitForever = UINT32_MAX;
    struct EventWaiter {
        std::function<void(uint32_t max_ms)> wait;
        std::function<void()> wake;
    };
    void set_event_waiter(EventWaiter waiter);

    // How long, in real milliseconds, a get with a virtual clock and nothing
    // armed waits for another thread before it stops the process.
    void set_virtual_idle_limit(uint32_t ms);

private:
    struct Window;
    struct PendingSend;
    struct WindowTimer {
        WindowHandle window{WindowHandle::none};
        uintptr_t id{0};
        uint32_t period_ms{0};
        uint64_t due{0};
    };
    struct Posted {
        Message message;
        uint64_t sequence{0};
    };
    enum class Source { none, posted, quit, paint, timer };
    struct Ready {
        Source source{Source::none};
        size_t index{0};                          // of a posted message or a timer
        WindowHandle window{WindowHandle::none};  // to paint
    };

    bool run_one_send(std::unique_lock<std::mutex>& lock);
    Ready find_ready(const MessageFilter& filter, uint64_t now) const;
    Ready find_posted(const MessageFilter& filter) const;
    Ready find_generated(const MessageFilter& filter, uint64_t now) const;
    void take(const Ready& ready, Message& out, PeekMode mode, uint64_t now);
    bool call_idle_handler(std::unique_lock<std::mutex>& lock, const MessageFilter& filter);
    std::optional<uint64_t> next_due_for(const MessageFilter& filter) const;
    void wait_for_work(std::unique_lock<std::mutex>& lock, const MessageFilter& filter,
                       uint64_t now, uint64_t until = kNoDeadline);
    std::shared_ptr<const WindowProc> find_proc(WindowHandle window) const;
    const Window* find_window_locked(WindowHandle window) const;
    void wake_locked();
    void require_gui_thread(const char* where) const;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::thread::id gui_thread_{};
    std::map<WindowHandle, Window> windows_;
    uint32_t next_window_{1};
    std::deque<Posted> posted_;
    uint64_t next_sequence_{0};
    std::deque<std::shared_ptr<PendingSend>> sends_;
    std::vector<WindowTimer> timers_;
    bool quit_pending_{false};
    int quit_code_{0};
    uint64_t quit_sequence_{0};
    // Counts every change that can make a waiting get progress.
    uint64_t changes_{0};
    IdleHandler idle_handler_;
    std::shared_ptr<const EventWaiter> event_waiter_;
    uint32_t virtual_idle_limit_ms_{10000};
};

// What a window procedure returns for a message it does not handle: WM_CLOSE
// destroys the window; everything else gives 0.
intptr_t default_window_proc(WindowHandle window, uint32_t message, uintptr_t wparam,
                             intptr_t lparam);

}  // namespace platform
