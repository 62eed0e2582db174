#pragma once

#include <cstdint>

namespace foundation {

struct CalendarEvent;
class CalendarEventStore;

// Told about the appointments a store loads and about the store's changes.
class CalendarEventListener {
public:
    virtual ~CalendarEventListener() = default;
    virtual void on_calendar_event_added(CalendarEventStore& store, const CalendarEvent& event) = 0;
    // After every item whose index is a multiple of 25.
    virtual void on_calendar_events_load_progress(CalendarEventStore& store, int index,
                                                  int total) = 0;
    virtual void on_calendar_event_changed(CalendarEventStore& store, uint32_t oid) = 0;
    virtual void on_calendar_event_removed(CalendarEventStore& store, uint32_t oid) = 0;
};

}  // namespace foundation
