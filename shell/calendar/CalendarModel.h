#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/foundation/pim/CalendarEvent.h"
#include "framework/foundation/pim/CalendarEventListener.h"
#include "framework/foundation/time/DateTime.h"
#include "shell/PanemoNamespace.h"
#include "shell/calendar/EventOccurrence.h"

namespace foundation {
class CalendarEventStore;
}

namespace panemo {

// Every appointment of the phone with its next occurrence that has not
// ended yet, kept current through the store's notifications. Answers how
// many occurrences fall between now and the end of the day after tomorrow,
// and which.
class CalendarModel : public CalendarEventListener {
public:
    // Reads every appointment and computes each one's next occurrence.
    CalendarModel();
    ~CalendarModel() override;

    // (start, end) of appointment i's next occurrence; two zero times when
    // there is none.
    std::pair<DateTime, DateTime> next_occurrence(size_t i) const;
    int32_t upcoming_count();
    void upcoming(std::vector<EventOccurrence>& out);
    // The same at a given time rather than the clock's.
    int32_t upcoming_count(DateTime now);
    void upcoming(std::vector<EventOccurrence>& out, DateTime now);

    void on_calendar_event_added(CalendarEventStore& store, const CalendarEvent& event) override;
    void on_calendar_events_load_progress(CalendarEventStore& store, int index, int total) override;
    void on_calendar_event_changed(CalendarEventStore& store, uint32_t oid) override;
    void on_calendar_event_removed(CalendarEventStore& store, uint32_t oid) override;

    const std::vector<CalendarEvent>& events() const { return events_; }
    // The store whose change messages the main window passes on.
    CalendarEventStore& store() { return *store_; }

private:
    // The end of the day after tomorrow, the last moment a counted
    // occurrence may start before.
    static DateTime window_end(DateTime now);
    static bool in_window(const std::pair<DateTime, DateTime>& entry, DateTime now, DateTime limit);
    void refresh(DateTime now);
    std::vector<CalendarEvent>::iterator find(uint32_t oid);

    std::unique_ptr<CalendarEventStore> store_;
    std::vector<CalendarEvent> events_;
    std::vector<std::pair<DateTime, DateTime>> next_;
    int32_t count_{0};
    bool subscribed_{false};
};

}  // namespace panemo
