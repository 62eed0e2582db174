#pragma once

#include <cstdint>
#include <span>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// One appointment. Fields whose property the store has no value for keep
// these initial values. The recurrence fields describe the pattern the
// shell's appointment model walks: recurrence_type 0 daily, 1 weekly, 2
// monthly, 3 month-nth, 5 yearly, 6 year-nth; day_of_week_mask bit 0 is
// Sunday; instance 1-4 first to fourth, 5 last.
struct CalendarEvent {
    WString subject;
    int32_t value_21 = 0;
    bool is_recurring = false;
    bool flag_28 = false;
    WString text_29;
    int32_t value_2a = 0;
    int32_t duration = 0;  // minutes
    WString text_41;
    DateTime start;
    DateTime end;
    bool all_day = false;
    int32_t value_45 = 0;
    int32_t value_46 = 0;
    WString unfilled_text;  // never filled from the store
    uint32_t oid = 0;
    int32_t recurrence_type = 0;
    DateTime pattern_start_date;
    DateTime pattern_end_date;
    DateTime time_1033;
    DateTime recurrence_end_time;
    bool no_end_date = false;
    int32_t occurrences = 0;
    int32_t interval = 0;
    int32_t day_of_week_mask = 0;
    int32_t day_of_month = 0;
    int32_t instance = 0;
    int32_t recurrence_duration = 0;  // minutes
    int32_t month_of_year = 0;

    friend bool operator==(const CalendarEvent&, const CalendarEvent&) = default;
};

// Fills the event from a batched read: every property matched by its id,
// those flagged not found skipped; file times become DateTimes through the
// calendar record.
void convert_event_props(std::span<const platform::PimValue> props, CalendarEvent& out);

}  // namespace foundation
