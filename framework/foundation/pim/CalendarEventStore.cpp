/*
 * Wraps a PimSession bound to the calendar folder. Single appointments are loaded with a folder
 * check. load_all walks the folder through read_all: its count callback sizes the output first,
 * then each item fills its slot. Store change messages for the calendar folder are turned into
 * listener calls.
 */
#include "framework/foundation/pim/CalendarEventStore.h"

#include "framework/foundation/core/Log.h"
#include "framework/platform/pim/PimWatcher.h"

namespace foundation {

using platform::PimValue;

CalendarEventStore::CalendarEventStore(CalendarEventListener* listener)
    : listener_(listener), session_(platform::kCalendarFolder) {}

CalendarEventStore::~CalendarEventStore() = default;

bool CalendarEventStore::logon_and_subscribe(platform::WindowHandle window) {
    return session_.logon_and_subscribe(window);
}

bool CalendarEventStore::load_event(CalendarEvent& event) {
    platform::PimStore* store = session_.store();
    std::vector<PimValue> props;
    // The folder check keeps an oid that belongs to another folder, such as a contact, from being
    // read as an appointment. The event is changed only after a successful read.
    if (!store || store->folder_of(event.oid) != platform::kCalendarFolder ||
        !store->read(event.oid, platform::event_property_ids(), props)) {
        return false;
    }
    convert_event_props(props, event);
    return true;
}

bool CalendarEventStore::load_all(std::vector<CalendarEvent>& out) {
    size_t total = 0;
    return session_.read_all(
        platform::event_property_ids(),
        [&](size_t count) {
            total = count;
            // read_all delivers the count before any item, so out[index] exists when the item
            // callback runs.
            out.assign(count, CalendarEvent());
        },
        [&](size_t index, const std::vector<PimValue>& props) {
            convert_event_props(props, out[index]);
            // Progress fires at indices 0, 25, 50 and so on. With 60 items it fires at 0, 25 and
            // 50, each time with total 60.
            if (index % 25 == 0 && listener_) {
                listener_->on_calendar_events_load_progress(*this, static_cast<int>(index),
                                                            static_cast<int>(total));
            }
        });
}

intptr_t CalendarEventStore::on_window_message(uint32_t message, uintptr_t wparam,
                                               intptr_t lparam) {
    // lparam names the folder and wparam carries the oid.
    if (lparam != static_cast<intptr_t>(platform::kCalendarFolder) || !listener_) {
        return 0;
    }
    const auto oid = static_cast<uint32_t>(wparam);
    switch (message) {
        case platform::kPimItemCreated:
        case platform::kPimItemCreatedRemote: {
            CalendarEvent event;
            event.oid = oid;
            // The result is ignored, so a vanished item still reaches the listener carrying only
            // its oid.
            load_event(event);
            listener_->on_calendar_event_added(*this, event);
            break;
        }
        case platform::kPimItemDeleted:
        case platform::kPimItemDeletedRemote:
            log_stream() << "window_proc calendar event remove\n";
            listener_->on_calendar_event_removed(*this, oid);
            break;
        case platform::kPimItemChanged:
        case platform::kPimItemChangedRemote:
            listener_->on_calendar_event_changed(*this, oid);
            break;
        default:
            break;
    }
    return 0;
}

}  // namespace foundation
