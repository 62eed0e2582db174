/*
 * Turns an AppointmentRequest into the property values the calendar store takes. It snaps an
 * all-day start to midnight, fills in a missing end and refuses bad combinations, then lists the
 * subject, times, duration and flags. A recurring request also gets the pattern's values. When
 * --until or --occurrences bounds the pattern, those values are first fed through
 * convert_event_props and occurrence_days to find the count and the last occurrence.
 */
#include "tools/ostrel-device/AppointmentFields.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/foundation/pim/CalendarEvent.h"
#include "framework/foundation/pim/Recurrence.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/Unicode.h"

using namespace foundation;

using platform::PimValue;

namespace {

constexpr int64_t kDay = DateTime::ticks_per_day;
// How far a bounded pattern is walked to find its last occurrence.
constexpr int64_t kWalkDays = 100 * 366;

// A pattern with every field it uses filled.
struct Pattern {
    int32_t type = 0;
    int32_t interval = 1;
    int32_t mask = 0;
    int32_t day_of_month = 0;
    int32_t instance = 0;
    int32_t month = 0;
    int64_t first_day = 0;  // days since 1601-01-01
};

// Sunday = 0; 1601-01-01 was a Monday.
int weekday(int64_t day) {
    // Day 0 gives 1 (Monday) and day 6 gives 0 (Sunday).
    return static_cast<int>((day + 1) % 7);
}

SystemTime record(int64_t day) {
    return DateTime(day * kDay).to_system_time();
}

// Fills what the request leaves out from the start and clears what the
// type does not use.
Pattern make_pattern(const AppointmentRequest& r, int64_t first_day) {
    const SystemTime start = record(first_day);
    // The mask holds one bit per weekday, with bit 0 for Sunday: a start on day 0 has weekday 1
    // and mask value 2.
    const int start_bit = 1 << weekday(first_day);
    Pattern p;
    p.type = *r.recurrence;
    p.first_day = first_day;
    // Types 0 to 3 keep the requested interval; every other type is stored with 1.
    const bool uses_interval = p.type <= 3;
    p.interval = uses_interval ? r.interval : 1;
    if (p.type == 0) {
        p.mask = r.days.value_or(0);
    } else if (p.type == 1 || p.type == 3 || p.type == 6) {
        p.mask = r.days.value_or(start_bit);
    }
    if (p.type == 2 || p.type == 5) {
        p.day_of_month = r.day_of_month.value_or(start.day);
    }
    if (p.type == 3 || p.type == 6) {
        // The week of the month that the start falls in: day 15 gives 14 / 7 + 1 = 3, and days 29
        // to 31 give 5.
        p.instance = r.instance.value_or(std::min((start.day - 1) / 7 + 1, 5));
    }
    if (p.type == 5 || p.type == 6) {
        p.month = r.month.value_or(start.month);
    }
    return p;
}

PimValue number(uint32_t id, int64_t value) {
    return PimValue{id, 0, value, {}};
}

// The recurrence fields; false when a bound leaves no occurrence. A bounded
// pattern ends with its last occurrence as the shell walks what is stored:
// the appointment's fields already in out and the pattern's own.
bool add_recurrence(const AppointmentRequest& r, int64_t duration, std::vector<PimValue>& out,
                    std::string& error) {
    const int64_t first_day = r.start / kDay;
    const Pattern p = make_pattern(r, first_day);
    const bool bounded = r.until || r.occurrences;
    const auto fields = [&](int32_t count, int64_t last_start) {
        // duration is in minutes, so it is scaled back to ticks. An unbounded pattern stores 0 as
        // its last end.
        const int64_t last_end = bounded ? last_start + duration * DateTime::ticks_per_minute : 0;
        return std::vector<PimValue>{
            number(0x10300013, p.type),          number(0x10310040, first_day * kDay),
            number(0x10320040, last_start),      number(0x10340040, last_end),
            number(0x1035000B, bounded ? 0 : 1), number(0x10360013, count),
            number(0x10370013, p.interval),      number(0x10380013, p.mask),
            number(0x10390013, p.day_of_month),  number(0x103A0013, p.instance),
            number(0x103B0013, duration),        number(0x103C0013, p.month)};
    };
    // Count 0 and last start 0 remain for an unbounded pattern.
    std::vector<PimValue> pattern = fields(0, 0);
    if (bounded) {
        CalendarEvent stored;
        convert_event_props(out, stored);
        // The appointment's values go in before the pattern's, so occurrence_days walks the same
        // event the store will hold.
        convert_event_props(pattern, stored);
        const int64_t last_day =
            std::min(r.until ? *r.until / kDay : INT64_MAX, first_day + kWalkDays);
        const std::vector<int64_t> days = occurrence_days(
            stored, last_day, r.occurrences ? static_cast<size_t>(*r.occurrences) : SIZE_MAX);
        if (days.empty()) {
            error = "the pattern has no occurrence";
            return false;
        }
        // The last occurrence keeps the start's time of day: walked day d becomes d * kDay plus
        // start modulo kDay.
        pattern = fields(static_cast<int32_t>(days.size()), days.back() * kDay + r.start % kDay);
    }
    out.insert(out.end(), pattern.begin(), pattern.end());
    return true;
}

}  // namespace

std::optional<std::vector<PimValue>> appointment_values(const AppointmentRequest& request,
                                                        std::string& error) {
    AppointmentRequest r = request;
    if (r.all_day) {
        // A start at 16:00 becomes 00:00 of the same day.
        r.start -= r.start % kDay;
    }
    // Without --end, a start at 16:00 ends at 17:00, and an all-day start ends at the next
    // midnight.
    const int64_t end = r.end.value_or(r.start + (r.all_day ? kDay : DateTime::ticks_per_hour));
    if (end < r.start) {
        error = "the end is before the start";
        return std::nullopt;
    }
    if (r.until && r.occurrences) {
        error = "--until and --occurrences exclude each other";
        return std::nullopt;
    }
    const int64_t duration = (end - r.start) / DateTime::ticks_per_minute;
    // Keeps the minute count within the int32_t range.
    if (duration > INT32_MAX) {
        error = "the appointment is too long";
        return std::nullopt;
    }
    std::vector<PimValue> values = {
        PimValue{0x0020001F, 0, 0, platform::utf8_to_utf16(r.subject)},
        number(0x10420040, r.start),
        number(0x10430040, end),
        number(0x10400013, duration),
        number(0x0044000B, r.all_day ? 1 : 0),
        number(0x0022000B, r.recurrence ? 1 : 0),
    };
    if (r.recurrence && !add_recurrence(r, duration, values, error)) {
        return std::nullopt;
    }
    return values;
}
