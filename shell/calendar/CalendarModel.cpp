#include "shell/calendar/CalendarModel.h"

#include <algorithm>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/pim/CalendarEventStore.h"
#include "framework/foundation/pim/Recurrence.h"
#include "framework/foundation/scheduler/Stopwatch.h"

namespace panemo {

namespace {

// The main window, which passes the store's change messages on; none in a
// program without one (or in unit tests).
GameBase* main_window_owner() {
    return dynamic_cast<GameBase*>(PlatformApplication::instance());
}

bool is_none(const std::pair<DateTime, DateTime>& entry) {
    return entry.first.ticks() == 0 && entry.second.ticks() == 0;
}

}  // namespace

CalendarModel::CalendarModel() : store_(std::make_unique<CalendarEventStore>(this)) {
    if (GameBase* game = main_window_owner()) {
        game->set_calendar_notifier(store_.get());
        subscribed_ = true;
    }
    Stopwatch stopwatch;
    store_->load_all(events_);
    log_stream() << "load calendar events time: " << stopwatch.elapsed() << "\n";
    const DateTime now = DateTime::now();
    next_.resize(events_.size());
    for (size_t i = 0; i < events_.size(); ++i) {
        next_[i] = next_occurrence_of(events_[i], now);
    }
}

CalendarModel::~CalendarModel() {
    // The main window must not pass messages on to a store that is gone.
    if (GameBase* game = main_window_owner(); game && subscribed_) {
        game->set_calendar_notifier(nullptr);
    }
}

std::pair<DateTime, DateTime> CalendarModel::next_occurrence(size_t i) const {
    return next_occurrence_of(events_[i], DateTime::now());
}

int32_t CalendarModel::upcoming_count() {
    return upcoming_count(DateTime::now());
}

void CalendarModel::upcoming(std::vector<EventOccurrence>& out) {
    upcoming(out, DateTime::now());
}

int32_t CalendarModel::upcoming_count(DateTime now) {
    refresh(now);
    const DateTime limit = window_end(now);
    count_ = static_cast<int32_t>(std::count_if(next_.begin(), next_.end(), [&](const auto& entry) {
        return in_window(entry, now, limit);
    }));
    return count_;
}

void CalendarModel::upcoming(std::vector<EventOccurrence>& out, DateTime now) {
    out.clear();
    refresh(now);
    const DateTime limit = window_end(now);
    for (size_t i = 0; i < next_.size(); ++i) {
        if (in_window(next_[i], now, limit)) {
            out.push_back(
                {next_[i].first, next_[i].second, events_[i].subject, events_[i].all_day});
        }
    }
}

DateTime CalendarModel::window_end(DateTime now) {
    DateTimeFields fields = DateTime(now.ticks() + 2 * DateTime::ticks_per_day).to_fields();
    fields.hour = 23;
    fields.minute = 59;
    fields.seconds = 59.0;
    return DateTime::from_fields(fields);
}

bool CalendarModel::in_window(const std::pair<DateTime, DateTime>& entry, DateTime now,
                              DateTime limit) {
    return entry.second >= now && entry.first < limit;
}

// An entry whose occurrence is over gives way to the appointment's next one;
// an appointment without one stays without until the store reports a change.
void CalendarModel::refresh(DateTime now) {
    for (size_t i = 0; i < next_.size(); ++i) {
        if (next_[i].second < now && !is_none(next_[i])) {
            next_[i] = next_occurrence_of(events_[i], now);
        }
    }
}

void CalendarModel::on_calendar_event_added(CalendarEventStore& store, const CalendarEvent& event) {
    if (&store != store_.get()) {
        return;
    }
    log_stream() << "on_calendar_event_added for id: " << static_cast<int>(event.oid) << "\n";
    // The message of an appointment added just before the model loaded can
    // still be on its way: the load has read it already, so it is held once.
    const std::pair<DateTime, DateTime> next = next_occurrence_of(event, DateTime::now());
    if (const auto found = find(event.oid); found != events_.end()) {
        *found = event;
        next_[static_cast<size_t>(found - events_.begin())] = next;
        return;
    }
    events_.push_back(event);
    next_.push_back(next);
}

void CalendarModel::on_calendar_events_load_progress(CalendarEventStore&, int, int) {}

void CalendarModel::on_calendar_event_changed(CalendarEventStore& store, uint32_t oid) {
    if (&store != store_.get()) {
        return;
    }
    log_stream() << "on_calendar_event_changed for id: " << static_cast<int>(oid) << "\n";
    const auto found = find(oid);
    if (found == events_.end()) {
        return;
    }
    // Read into a fresh record, so that a value the store no longer holds
    // goes back to its default rather than staying as it was.
    CalendarEvent event;
    event.oid = oid;
    if (store_->load_event(event)) {
        *found = std::move(event);
    }
    const auto i = static_cast<size_t>(found - events_.begin());
    next_[i] = next_occurrence_of(*found, DateTime::now());
}

void CalendarModel::on_calendar_event_removed(CalendarEventStore& store, uint32_t oid) {
    if (&store != store_.get()) {
        return;
    }
    log_stream() << "on_calendar_event_removed for id: " << static_cast<int>(oid) << "\n";
    const auto found = find(oid);
    if (found == events_.end()) {
        return;
    }
    next_.erase(next_.begin() + (found - events_.begin()));
    events_.erase(found);
}

std::vector<CalendarEvent>::iterator CalendarModel::find(uint32_t oid) {
    return std::find_if(events_.begin(), events_.end(),
                        [oid](const CalendarEvent& event) { return event.oid == oid; });
}

}  // namespace panemo
