/*
 * Test listeners for contacts and calendar events that append each callback's arguments to one
 * public vector per callback kind. Tests can then compare the calls in the order they arrived. The
 * session or store argument is ignored.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/pim/CalendarEventStore.h"
#include "framework/foundation/pim/ContactsSession.h"

namespace foundation {

// Listeners that keep every call.
struct RecordingContactsListener : ContactsListener {
    void on_contact_added(ContactsSession&, const ContactInfo& contact) override {
        added.push_back(contact);
    }
    void on_contacts_load_progress(ContactsSession&, int index, int total) override {
        // Progress is kept as (index, total) pairs as passed, for example {0, 26} then {25, 26}
        // when 26 events load.
        progress.push_back({index, total});
    }
    void on_contact_changed(ContactsSession&, uint32_t oid) override { changed.push_back(oid); }
    void on_contact_removed(ContactsSession&, uint32_t oid) override { removed.push_back(oid); }

    std::vector<ContactInfo> added;
    std::vector<std::pair<int, int>> progress;
    std::vector<uint32_t> changed;
    std::vector<uint32_t> removed;
};

struct RecordingEventListener : CalendarEventListener {
    void on_calendar_event_added(CalendarEventStore&, const CalendarEvent& event) override {
        // The vector holds its own copy of each event, so what was recorded does not follow later
        // changes to the caller's object.
        added.push_back(event);
    }
    void on_calendar_events_load_progress(CalendarEventStore&, int index, int total) override {
        progress.push_back({index, total});
    }
    void on_calendar_event_changed(CalendarEventStore&, uint32_t oid) override {
        changed.push_back(oid);
    }
    void on_calendar_event_removed(CalendarEventStore&, uint32_t oid) override {
        removed.push_back(oid);
    }

    std::vector<CalendarEvent> added;
    std::vector<std::pair<int, int>> progress;
    std::vector<uint32_t> changed;
    std::vector<uint32_t> removed;
};

}  // namespace foundation
