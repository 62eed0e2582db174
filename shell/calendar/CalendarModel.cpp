// Stand-in: the appointment model's behaviour is being written.
#include "shell/calendar/CalendarModel.h"

#include "framework/foundation/pim/CalendarEventStore.h"

CalendarModel::CalendarModel() = default;
CalendarModel::~CalendarModel() = default;

std::pair<DateTime, DateTime> CalendarModel::next_occurrence(size_t) const {
    return {};
}

int32_t CalendarModel::upcoming_count() {
    return count_;
}

void CalendarModel::upcoming(std::vector<EventOccurrence>& out) {
    out.clear();
}

void CalendarModel::on_calendar_event_added(CalendarEventStore&, const CalendarEvent&) {}
void CalendarModel::on_calendar_events_load_progress(CalendarEventStore&, int, int) {}
void CalendarModel::on_calendar_event_changed(CalendarEventStore&, uint32_t) {}
void CalendarModel::on_calendar_event_removed(CalendarEventStore&, uint32_t) {}
