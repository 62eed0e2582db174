#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/app/ChangeNotifier.h"
#include "framework/foundation/pim/CalendarEvent.h"
#include "framework/foundation/pim/CalendarEventListener.h"
#include "framework/foundation/pim/PimSession.h"

namespace foundation {

// The appointments of the device for one program: loading one or all of
// them, and the store's change messages turned into listener calls.
class CalendarEventStore : public ChangeNotifier {
public:
    // The listener is not owned; null is allowed.
    explicit CalendarEventStore(CalendarEventListener* listener);
    ~CalendarEventStore() override;

    bool logon_and_subscribe(platform::WindowHandle window) override;
    // Reads the appointment named by event.oid with one batched read; false
    // (event untouched) when it is gone or cannot be read.
    bool load_event(CalendarEvent& event);
    // Every appointment in the store's order: out is sized to the count and
    // entry i filled from item i + 1, with progress after every 25th. False,
    // out untouched, when the folder cannot be read.
    bool load_all(std::vector<CalendarEvent>& out);
    // 0x8100/0x8105 load the appointment and pass it on as added (with only
    // its oid when it is gone meanwhile), 0x8101/0x8106 removed, 0x8102/0x8107
    // changed; messages about another folder (lParam) are ignored. Always 0.
    intptr_t on_window_message(uint32_t message, uintptr_t wparam, intptr_t lparam) override;

    PimSession& session() { return session_; }

private:
    CalendarEventListener* listener_;
    PimSession session_;
};

}  // namespace foundation
