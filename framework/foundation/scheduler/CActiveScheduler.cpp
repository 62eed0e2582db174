#include "framework/foundation/scheduler/CActiveScheduler.h"

#include <algorithm>
#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/CActive.h"
#include "framework/foundation/scheduler/CTimer.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

namespace {

// "<prefix><id><suffix>", the form of every message about one object.
[[noreturn]] void object_fault(const char* where, const char* prefix, int id, const char* suffix) {
    std::string message = prefix;
    append_int(message, id);
    message += suffix;
    fatal_error(where, message.c_str());
}

platform::MessageQueue& queue() {
    platform::MessageQueue* queue = platform::MessageQueue::instance();
    if (!queue) {
        fatal_error("CActiveScheduler", "No message queue");
    }
    return *queue;
}

}  // namespace

CActiveScheduler::CActiveScheduler(WStringView window_class_name) {
    const WString name = u"CActive" + WString(window_class_name);
    window_ = queue().create_window(
        name, name,
        [this](platform::WindowHandle window, uint32_t message, uintptr_t wparam,
               intptr_t lparam) -> intptr_t {
            if (message == platform::WM_ACTIVE_OBJECTS) {
                process_actives();
            } else if (message == platform::WM_TIMER && wparam == kTimerId) {
                update_timers();
            }
            return platform::default_window_proc(window, message, wparam, lparam);
        });
}

CActiveScheduler::~CActiveScheduler() {
    if (live_.load() != 0) {
        std::string message =
            "Some active objects still live while scheduler is terminating "
            "active_counter=";
        append_int(message, live_.load());
        fatal_error("", message.c_str());
    }
    if (platform::MessageQueue* queue = platform::MessageQueue::instance()) {
        queue->destroy_window(window_);
    }
}

void CActiveScheduler::set_active(CActive* object) {
    if (object->active_.load()) {
        object_fault("CActiveScheduler::set_active()", "Object ", object->id_,
                     " is already active");
    }
    object->active_.store(true);
    live_.fetch_add(1);
}

void CActiveScheduler::notify(CActive* object) {
    if (!object->active_.load()) {
        object_fault("CActiveScheduler::notify()", "Active object ", object->id_, " is not active");
    }
    MutexUnlocker lock(mutex_);
    pending_.push_back(object);
    // One wake-up per completion, posted under the lock so that wake-ups and
    // list entries keep the same order; surplus wake-ups find the list empty.
    queue().post(window_, platform::WM_ACTIVE_OBJECTS, 0, 0);
}

void CActiveScheduler::process_actives() {
    for (;;) {
        CActive* object = nullptr;
        {
            MutexUnlocker lock(mutex_);
            if (pending_.empty()) {
                return;
            }
            object = pending_.front();
            pending_.pop_front();
        }
        if (!object->active_.load()) {
            object_fault("CActiveScheduler::process_actives()", "Active object ", object->id_,
                         " is not marked active");
        }
        make_inactive(object);
        // The object may delete itself in run; it is not touched afterwards.
        object->run();
    }
}

void CActiveScheduler::cancel_wait(CActive* object) {
    if (!object->active_.load()) {
        return;
    }
    object->do_cancel();
    bool took_wake_up = false;
    while (!remove_pending(object)) {
        // Wait for the completion's wake-up only; every other message stays
        // queued. The filtered get never takes the quit request, so a quit
        // asked for meanwhile still reaches the run loop once this returns.
        platform::Message message;
        queue().get(message, platform::MessageFilter{window_, platform::WM_ACTIVE_OBJECTS,
                                                     platform::WM_ACTIVE_OBJECTS});
        took_wake_up = true;
    }
    if (took_wake_up) {
        // The wake-ups taken here may have been meant for other objects.
        queue().post(window_, platform::WM_ACTIVE_OBJECTS, 0, 0);
    }
}

void CActiveScheduler::update_timers() {
    platform::MessageQueue& messages = queue();
    messages.kill_timer(window_, kTimerId);
    const auto now = static_cast<int64_t>(platform::clock().now());
    int64_t nearest = kNoTimerDelay;
    for (auto it = timers_.begin(); it != timers_.end();) {
        const int64_t remaining = (*it)->due() - now;
        if (remaining < 1) {
            notify(*it);
            it = timers_.erase(it);
        } else {
            nearest = std::min(nearest, remaining);
            ++it;
        }
    }
    if (nearest != kNoTimerDelay) {
        messages.set_timer(window_, kTimerId, static_cast<uint32_t>(nearest));
    }
}

void CActiveScheduler::add_timer(CTimer* timer) {
    timers_.push_back(timer);
}

// Takes the object out of the pending list and makes it inactive without
// running it. False when it is not pending.
bool CActiveScheduler::remove_pending(CActive* object) {
    MutexUnlocker lock(mutex_);
    const auto it = std::find(pending_.begin(), pending_.end(), object);
    if (it == pending_.end()) {
        return false;
    }
    pending_.erase(it);
    make_inactive(object);
    return true;
}

void CActiveScheduler::make_inactive(CActive* object) {
    object->active_.store(false);
    live_.fetch_sub(1);
}

}  // namespace foundation
