/*
 * Holds the process's single message queue: its windows with their procedures and timers, the
 * messages posted to them, and the messages other threads send and wait on. Each get, peek and
 * wait_until on the GUI thread first runs the waiting sends. It then asks find_ready, which
 * prefers posted messages (with the quit request at its place among them) over paint messages, and
 * those over timer messages, both made on demand; take turns that choice into a Message. When
 * nothing is ready, the idle handler gets a turn before wait_for_work sleeps on the condition
 * variable or the host's event waiter, or advances a virtual clock. One mutex guards all state,
 * and window procedures, the idle handler and the event waiter are called with it released, so
 * they may post, send or create windows in turn.
 */
#include "framework/platform/window_messages/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "framework/platform/clock/Clock.h"

namespace platform {

namespace {

// The constructor sets this with compare_exchange and the destructor clears it, so a second live
// queue becomes a fault rather than a silent overwrite.
std::atomic<MessageQueue*> current_queue{nullptr};

// The queue lives below the log, so a broken invariant is reported on standard
// error in the log's own form before the process ends.
[[noreturn]] void queue_fault(const char* where, const char* message) {
    std::fprintf(stderr, "Gluck: %s @ %s\n", message, where);
    std::fflush(stderr);
    std::abort();
}

}  // namespace

// proc is held by shared_ptr, so a caller that fetched it under the lock can keep calling it after
// unlocking, even if the window is destroyed meanwhile. destroying marks a window whose WM_DESTROY
// is under way.
struct MessageQueue::Window {
    WString class_name;
    WString title;
    std::shared_ptr<const WindowProc> proc;
    bool needs_paint{false};
    bool destroying{false};
};

// A message another thread sent; the sender waits on it until the GUI thread
// has run the procedure. Shared, so that a sender that gave up (timeout) and a
// queue that went away leave nothing dangling.
struct MessageQueue::PendingSend {
    Message message;
    // What the message's parameters point at, kept while it waits.
    std::shared_ptr<const void> owner;
    std::mutex mutex;
    std::condition_variable finished;
    // done is guarded by this pending's own mutex, so the sender waits without holding the queue's
    // lock; handled stays false when the window was gone by the time the GUI thread reached the
    // send, or when the queue was destroyed.
    bool done{false};
    bool handled{false};
    intptr_t result{0};

    // Notifying under the lock means a woken sender sees done, handled and result together.
    void finish(bool was_handled, intptr_t value) {
        std::lock_guard lock(mutex);
        done = true;
        handled = was_handled;
        result = value;
        finished.notify_all();
    }
};

// A filter window of none matches every window and thread messages; a specific window never
// matches messages posted to none. The range is inclusive: first WM_KEYDOWN, last WM_CHAR matches
// 0x100 through 0x102.
bool MessageFilter::matches(WindowHandle to, uint32_t message) const {
    if (window != WindowHandle::none && window != to) {
        return false;
    }
    return (first == 0 && last == 0) || (message >= first && message <= last);
}

MessageQueue::MessageQueue() : gui_thread_(std::this_thread::get_id()) {
    MessageQueue* expected = nullptr;
    if (!current_queue.compare_exchange_strong(expected, this)) {
        queue_fault("MessageQueue::MessageQueue()", "A message queue already exists");
    }
}

MessageQueue::~MessageQueue() {
    std::unique_lock lock(mutex_);
    // Senders still waiting are released with a failed send.
    for (const auto& pending : sends_) {
        // A released sender's send_timeout returns false with its result untouched; posted
        // messages and windows are simply dropped with the queue.
        pending->finish(false, 0);
    }
    sends_.clear();
    lock.unlock();
    current_queue.store(nullptr);
}

MessageQueue* MessageQueue::instance() {
    return current_queue.load();
}

WindowHandle MessageQueue::create_window(WStringView class_name, WStringView title,
                                         WindowProc proc) {
    if (!proc) {
        proc = default_window_proc;
    }
    WindowHandle handle;
    {
        std::lock_guard lock(mutex_);
        // Handles count up from 1, so 0 stays free for none.
        handle = static_cast<WindowHandle>(next_window_++);
        windows_[handle] = Window{WString(class_name), WString(title),
                                  std::make_shared<const WindowProc>(std::move(proc))};
    }
    // The window is already in the map and the lock released, so the WM_CREATE procedure can post
    // to or query its own window.
    send(handle, WM_CREATE);
    return handle;
}

bool MessageQueue::destroy_window(WindowHandle window) {
    {
        std::lock_guard lock(mutex_);
        auto it = windows_.find(window);
        if (it == windows_.end() || it->second.destroying) {
            return false;
        }
        // Marked before WM_DESTROY, so a second destroy_window, for example one made by the
        // WM_DESTROY procedure itself, returns false instead of sending it twice.
        it->second.destroying = true;
    }
    // The window still exists while WM_DESTROY runs; only afterwards are it and its timers
    // removed, while posted messages for it stay in posted_.
    send(window, WM_DESTROY);
    std::lock_guard lock(mutex_);
    windows_.erase(window);
    std::erase_if(timers_, [window](const WindowTimer& t) { return t.window == window; });
    return true;
}

bool MessageQueue::is_window(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    return find_window_locked(window) != nullptr;
}

WindowHandle MessageQueue::find_window(WStringView class_name) const {
    std::lock_guard lock(mutex_);
    // The map is ordered by handle and handles rise with creation, so the first match is the
    // oldest window of that class.
    for (const auto& [handle, window] : windows_) {
        if (window.class_name == class_name) {
            return handle;
        }
    }
    return WindowHandle::none;
}

bool MessageQueue::window_class_name(WindowHandle window, WString& out) const {
    std::lock_guard lock(mutex_);
    const Window* found = find_window_locked(window);
    if (!found) {
        return false;
    }
    out = found->class_name;
    return true;
}

bool MessageQueue::window_title(WindowHandle window, WString& out) const {
    std::lock_guard lock(mutex_);
    const Window* found = find_window_locked(window);
    if (!found) {
        return false;
    }
    out = found->title;
    return true;
}

bool MessageQueue::set_window_title(WindowHandle window, WStringView title) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        return false;
    }
    it->second.title = WString(title);
    return true;
}

bool MessageQueue::post(WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // Read before locking, so a post that waits for the lock carries the moment it was called.
    const uint32_t time = tick_count();
    std::lock_guard lock(mutex_);
    if (window != WindowHandle::none && !find_window_locked(window)) {
        return false;
    }
    // post and post_quit share the sequence counter, which lets find_posted place the quit request
    // among posted messages.
    posted_.push_back(Posted{Message{window, message, wparam, lparam, time}, next_sequence_++});
    wake_locked();
    return true;
}

intptr_t MessageQueue::send(WindowHandle window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam) {
    // Queueing on the GUI thread would deadlock, since the thread that must run the procedure is
    // the one that would wait, so it calls the procedure directly.
    if (is_gui_thread()) {
        const auto proc = find_proc(window);
        return proc ? (*proc)(window, message, wparam, lparam) : 0;
    }
    intptr_t result = 0;
    // UINT32_MAX waits without limit; a failed send leaves result at 0.
    send_timeout(window, message, wparam, lparam, UINT32_MAX, result);
    return result;
}

bool MessageQueue::send_timeout(WindowHandle window, uint32_t message, uintptr_t wparam,
                                intptr_t lparam, uint32_t timeout_ms, intptr_t& result,
                                std::shared_ptr<const void> owner) {
    if (is_gui_thread()) {
        const auto proc = find_proc(window);
        if (!proc) {
            return false;
        }
        result = (*proc)(window, message, wparam, lparam);
        return true;
    }
    // Shared with sends_, so when the sender times out and returns, the queue's copy keeps this
    // alive until run_one_send or the destructor finishes it.
    auto pending = std::make_shared<PendingSend>();
    pending->message = Message{window, message, wparam, lparam, tick_count()};
    pending->owner = std::move(owner);
    {
        std::lock_guard lock(mutex_);
        // The window check and the push happen under one lock, so the window exists when the send
        // is queued.
        if (!find_window_locked(window)) {
            return false;
        }
        sends_.push_back(pending);
        wake_locked();
    }
    std::unique_lock lock(pending->mutex);
    const auto done = [&] { return pending->done; };
    if (timeout_ms == UINT32_MAX) {
        pending->finished.wait(lock, done);
    } else if (!pending->finished.wait_for(lock, std::chrono::milliseconds(timeout_ms), done)) {
        // A timed-out send stays in sends_ and still runs later; owner keeps its data alive until
        // then.
        return false;
    }
    if (!pending->handled) {
        return false;
    }
    result = pending->result;
    return true;
}

void MessageQueue::post_quit(int exit_code) {
    std::lock_guard lock(mutex_);
    if (!quit_pending_) {
        quit_pending_ = true;
        // Only the first request fixes the place in line; later ones just replace the code, so
        // post_quit(1) then post_quit(2) yields one WM_QUIT with wParam 2.
        quit_sequence_ = next_sequence_++;
    }
    quit_code_ = exit_code;
    wake_locked();
}

bool MessageQueue::get(Message& out, const MessageFilter& filter) {
    require_gui_thread("MessageQueue::get()");
    std::unique_lock lock(mutex_);
    for (;;) {
        // Every send or idle action restarts the pass, so sends that arrived meanwhile run before
        // the next message is chosen.
        if (run_one_send(lock)) {
            continue;
        }
        const uint64_t now = clock().now();
        const Ready ready = find_ready(filter, now);
        if (ready.source != Source::none) {
            take(ready, out, PeekMode::remove, now);
            return out.message != WM_QUIT;
        }
        if (call_idle_handler(lock, filter)) {
            continue;
        }
        // With a virtual clock this advanced the clock, so the next pass finds the timer due.
        wait_for_work(lock, filter, now);
    }
}

bool MessageQueue::peek(Message& out, PeekMode mode, const MessageFilter& filter) {
    require_gui_thread("MessageQueue::peek()");
    std::unique_lock lock(mutex_);
    bool asked_idle_handler = false;
    for (;;) {
        // Each pass drains every waiting send before looking.
        while (run_one_send(lock)) {
        }
        const uint64_t now = clock().now();
        const Ready ready = find_ready(filter, now);
        if (ready.source != Source::none) {
            // With PeekMode::keep nothing changes: the posted message stays at its index, the quit
            // request stays pending, the window stays invalid and the timer keeps its due time, so
            // the next get returns the same message.
            take(ready, out, mode, now);
            return true;
        }
        // The idle handler gets one chance per peek: peek must not spin.
        if (asked_idle_handler || !call_idle_handler(lock, filter)) {
            return false;
        }
        asked_idle_handler = true;
    }
}

bool MessageQueue::wait_until(uint64_t until) {
    require_gui_thread("MessageQueue::wait_until()");
    const MessageFilter everything;
    std::unique_lock lock(mutex_);
    for (;;) {
        bool handled = false;
        while (run_one_send(lock)) {
            handled = true;
        }
        const uint64_t now = clock().now();
        // A handled send counts as progress even though nothing is left to take.
        if (handled || find_ready(everything, now).source != Source::none) {
            return true;
        }
        // Checked after readiness, so a message ready at the deadline still yields true.
        if (now >= until) {
            return false;
        }
        if (call_idle_handler(lock, everything)) {
            continue;
        }
        // With a virtual clock this advances to the earlier of the next timer and until, so the
        // next pass sees the timer or reaches now >= until.
        wait_for_work(lock, everything, now, until);
    }
}

intptr_t MessageQueue::dispatch(const Message& message) {
    const auto proc = find_proc(message.window);
    return proc ? (*proc)(message.window, message.message, message.wparam, message.lparam) : 0;
}

bool MessageQueue::set_timer(WindowHandle window, uintptr_t id, uint32_t period_ms) {
    // Due one period from now: set at clock time 1000 with period 250, first due at 1250.
    const uint32_t period = period_ms == 0 ? 1 : period_ms;
    const uint64_t due = clock().now() + period;
    std::lock_guard lock(mutex_);
    if (!find_window_locked(window)) {
        return false;
    }
    // Re-arming keeps the timer's place in timers_.
    for (WindowTimer& timer : timers_) {
        if (timer.window == window && timer.id == id) {
            timer.period_ms = period;
            timer.due = due;
            wake_locked();
            return true;
        }
    }
    timers_.push_back(WindowTimer{window, id, period, due});
    wake_locked();
    return true;
}

bool MessageQueue::kill_timer(WindowHandle window, uintptr_t id) {
    std::lock_guard lock(mutex_);
    // True only when a timer was actually removed.
    return std::erase_if(timers_, [&](const WindowTimer& t) {
               return t.window == window && t.id == id;
           }) != 0;
}

std::optional<TimerInfo> MessageQueue::timer(WindowHandle window, uintptr_t id) const {
    std::lock_guard lock(mutex_);
    for (const WindowTimer& timer : timers_) {
        if (timer.window == window && timer.id == id) {
            return TimerInfo{timer.period_ms, timer.due};
        }
    }
    return std::nullopt;
}

std::optional<uint64_t> MessageQueue::next_timer_due() const {
    std::lock_guard lock(mutex_);
    return next_due_for(MessageFilter{});
}

bool MessageQueue::invalidate(WindowHandle window) {
    std::lock_guard lock(mutex_);
    auto it = windows_.find(window);
    if (it == windows_.end()) {
        return false;
    }
    // Only a flag is set, so invalidating twice still yields one WM_PAINT.
    it->second.needs_paint = true;
    wake_locked();
    return true;
}

void MessageQueue::set_idle_handler(IdleHandler handler) {
    std::lock_guard lock(mutex_);
    idle_handler_ = std::move(handler);
}

void MessageQueue::set_virtual_idle_limit(uint32_t ms) {
    std::lock_guard lock(mutex_);
    virtual_idle_limit_ms_ = ms;
}

// Runs the oldest message another thread sent, outside the lock. False when
// none waits.
bool MessageQueue::run_one_send(std::unique_lock<std::mutex>& lock) {
    if (sends_.empty()) {
        return false;
    }
    const std::shared_ptr<PendingSend> pending = sends_.front();
    sends_.pop_front();
    const Message& m = pending->message;
    const auto it = windows_.find(m.window);
    // The procedure is copied by shared_ptr while locked, so it stays callable after unlocking
    // even if the window is destroyed meanwhile.
    const auto proc = it == windows_.end() ? nullptr : it->second.proc;
    lock.unlock();
    const intptr_t result = proc ? (*proc)(m.window, m.message, m.wparam, m.lparam) : 0;
    // The queue's hold on the parameters ends as soon as the procedure returned, also when the
    // sender already timed out.
    pending->owner.reset();
    pending->finish(proc != nullptr, result);
    // Relocked before returning, because every caller loops on with the mutex held.
    lock.lock();
    return true;
}

MessageQueue::Ready MessageQueue::find_ready(const MessageFilter& filter, uint64_t now) const {
    const Ready posted = find_posted(filter);
    if (posted.source != Source::none) {
        return posted;
    }
    return find_generated(filter, now);
}

MessageQueue::Ready MessageQueue::find_posted(const MessageFilter& filter) const {
    // With an empty filter only the front of posted_ can be next. Posts take 3 and 4, post_quit 5,
    // a post 6: once 3 and 4 are taken the front is 6 > 5, so WM_QUIT comes first and 6 waits
    // behind it.
    if (filter.takes_everything()) {
        const bool quit_is_next =
            quit_pending_ && (posted_.empty() || posted_.front().sequence > quit_sequence_);
        if (quit_is_next) {
            return Ready{Source::quit, 0};
        }
        return posted_.empty() ? Ready{} : Ready{Source::posted, 0};
    }
    // A filtered search skips the quit request and takes the oldest matching message wherever it
    // lies.
    for (size_t i = 0; i < posted_.size(); ++i) {
        const Message& m = posted_[i].message;
        if (filter.matches(m.window, m.message)) {
            return Ready{Source::posted, i};
        }
    }
    return Ready{};
}

// Paint and timer messages are made only when asked for, so they never queue
// up behind each other.
MessageQueue::Ready MessageQueue::find_generated(const MessageFilter& filter, uint64_t now) const {
    // Paint goes to the lowest handle, the oldest window, that needs it.
    for (const auto& [handle, window] : windows_) {
        if (window.needs_paint && filter.matches(handle, WM_PAINT)) {
            return Ready{Source::paint, 0, handle};
        }
    }
    Ready best;
    // The earliest due time wins, so at now 1000 a timer due 900 fires before one due 950; on a
    // tie the earlier entry in timers_ wins.
    for (size_t i = 0; i < timers_.size(); ++i) {
        const WindowTimer& t = timers_[i];
        if (t.due <= now && filter.matches(t.window, WM_TIMER) &&
            (best.source == Source::none || t.due < timers_[best.index].due)) {
            best = Ready{Source::timer, i};
        }
    }
    return best;
}

void MessageQueue::take(const Ready& ready, Message& out, PeekMode mode, uint64_t now) {
    const bool remove = mode == PeekMode::remove;
    // The 64-bit clock time is cut to 32 bits, like a tick count.
    const uint32_t time = static_cast<uint32_t>(now);
    switch (ready.source) {
        case Source::posted:
            out = posted_[ready.index].message;
            if (remove) {
                posted_.erase(posted_.begin() + static_cast<ptrdiff_t>(ready.index));
            }
            break;
        case Source::quit:
            out = Message{WindowHandle::none, WM_QUIT, static_cast<uintptr_t>(quit_code_), 0, time};
            quit_pending_ = quit_pending_ && !remove;
            break;
        case Source::paint:
            out = Message{ready.window, WM_PAINT, 0, 0, time};
            if (remove) {
                windows_.at(ready.window).needs_paint = false;
            }
            break;
        case Source::timer: {
            WindowTimer& t = timers_[ready.index];
            out = Message{t.window, WM_TIMER, t.id, 0, time};
            if (remove) {
                // Counted from now, not from the old due time: due 1000, period 100, taken at
                // 1350, next due 1450, so a timer that fell behind fires once.
                t.due = now + t.period_ms;
            }
            break;
        }
        case Source::none:
            break;
    }
}

bool MessageQueue::call_idle_handler(std::unique_lock<std::mutex>& lock,
                                     const MessageFilter& filter) {
    // Only callers that take everything run the handler.
    if (!idle_handler_ || !filter.takes_everything()) {
        return false;
    }
    // A copy, so a handler that calls set_idle_handler while running does not destroy itself.
    const IdleHandler handler = idle_handler_;
    lock.unlock();
    const bool acted = handler();
    lock.lock();
    return acted;
}

std::optional<uint64_t> MessageQueue::next_due_for(const MessageFilter& filter) const {
    std::optional<uint64_t> nearest;
    for (const WindowTimer& t : timers_) {
        // Only timers matching the filter count, whether overdue or not, so a filtered get sleeps
        // only until its own timers.
        if (filter.matches(t.window, WM_TIMER) && (!nearest || t.due < *nearest)) {
            nearest = t.due;
        }
    }
    return nearest;
}

void MessageQueue::wait_for_work(std::unique_lock<std::mutex>& lock, const MessageFilter& filter,
                                 uint64_t now, uint64_t until) {
    Clock& time = clock();
    std::optional<uint64_t> due = next_due_for(filter);
    if (until != kNoDeadline) {
        // With a timer due 1500 and until 1200, the wait ends at 1200.
        due = due ? std::min(*due, until) : until;
    }
    // A virtual clock jumps to the due time and returns without sleeping, so the caller's next
    // pass finds that timer due.
    if (due && time.is_virtual()) {
        time.advance_to(*due);
        return;
    }
    // At least 1 ms: due 1000 at now 1000 waits 1 ms, due 1200 at now 1000 waits 200 ms.
    const uint64_t left = due ? std::max<uint64_t>(*due > now ? *due - now : 0, 1) : 0;
    if (event_waiter_ && !time.is_virtual()) {
        // The host's event loop waits instead, for as long as nothing is due:
        // posts and sends from other threads wake it.
        const uint32_t wait =
            due ? static_cast<uint32_t>(std::min<uint64_t>(left, kWaitForever - 1)) : kWaitForever;
        const std::shared_ptr<const EventWaiter> waiter = event_waiter_;
        lock.unlock();
        waiter->wait(wait);
        lock.lock();
        return;
    }
    if (due) {
        // Any wake-up just returns; the caller's loop checks again what is ready.
        wake_.wait_for(lock, std::chrono::milliseconds(left));
        return;
    }
    if (!time.is_virtual()) {
        wake_.wait(lock);
        return;
    }
    // Virtual time and no timer: nothing on this thread can happen any more.
    const uint64_t seen = changes_;
    if (!wake_.wait_for(lock, std::chrono::milliseconds(virtual_idle_limit_ms_),
                        [&] { return changes_ != seen; })) {
        queue_fault("MessageQueue::get()",
                    "Nothing can arrive: the clock is virtual, no timer is armed and no "
                    "other thread posted");
    }
}

std::shared_ptr<const WindowProc> MessageQueue::find_proc(WindowHandle window) const {
    std::lock_guard lock(mutex_);
    const Window* found = find_window_locked(window);
    return found ? found->proc : nullptr;
}

// Callers must hold mutex_.
const MessageQueue::Window* MessageQueue::find_window_locked(WindowHandle window) const {
    const auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : &it->second;
}

void MessageQueue::wake_locked() {
    ++changes_;
    wake_.notify_all();
    // The GUI thread cannot be inside the waiter's wait while it is running this, so only other
    // threads wake it.
    if (event_waiter_ && !is_gui_thread()) {
        event_waiter_->wake();
    }
}

void MessageQueue::set_event_waiter(EventWaiter waiter) {
    std::lock_guard lock(mutex_);
    // A waiter without wait is stored as none, and wait_for_work falls back to the condition
    // variable.
    event_waiter_ = waiter.wait ? std::make_shared<const EventWaiter>(std::move(waiter)) : nullptr;
}

void MessageQueue::require_gui_thread(const char* where) const {
    if (!is_gui_thread()) {
        queue_fault(where, "Messages are taken on the GUI thread only");
    }
}

intptr_t default_window_proc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    MessageQueue* queue = MessageQueue::instance();
    if (message == WM_CLOSE && queue) {
        // Destroying through the queue sends WM_DESTROY to this window before forgetting it.
        queue->destroy_window(window);
    }
    return 0;
}

}  // namespace platform
