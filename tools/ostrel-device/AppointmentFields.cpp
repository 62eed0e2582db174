#include "tools/ostrel-device/AppointmentFields.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/system/DateTime.h"
#include "framework/platform/locale/CivilTime.h"
#include "framework/platform/text/Unicode.h"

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
    return static_cast<int>((day + 1) % 7);
}

SystemTime record(int64_t day) {
    return DateTime(day * kDay).to_system_time();
}

bool masked(const Pattern& p, int64_t day) {
    return (p.mask >> weekday(day)) & 1;
}

// The day is the pattern's instance-th masked day of its month (5: the last).
bool is_nth(const Pattern& p, int64_t day, const SystemTime& date) {
    if (!masked(p, day)) {
        return false;
    }
    if (p.instance == 5) {
        const int length = platform::days_in_month(date.year, date.month);
        for (int64_t later = day + 1; later <= day + (length - date.day); ++later) {
            if (masked(p, later)) {
                return false;
            }
        }
        return true;
    }
    int ordinal = 0;
    for (int64_t earlier = day - (date.day - 1); earlier <= day; ++earlier) {
        ordinal += masked(p, earlier) ? 1 : 0;
    }
    return ordinal == p.instance;
}

bool occurs_on(const Pattern& p, int64_t day) {
    const SystemTime date = record(day);
    const SystemTime first = record(p.first_day);
    const int months = (date.year - first.year) * 12 + date.month - first.month;
    const int clamped_day =
        std::min<int>(p.day_of_month, platform::days_in_month(date.year, date.month));
    switch (p.type) {
        case 0:
            return p.mask != 0 ? masked(p, day) : (day - p.first_day) % p.interval == 0;
        case 1: {
            const int64_t weeks = ((day - weekday(day)) - (p.first_day - weekday(p.first_day))) / 7;
            return masked(p, day) && weeks % p.interval == 0;
        }
        case 2:
            return months % p.interval == 0 && date.day == clamped_day;
        case 3:
            return months % p.interval == 0 && is_nth(p, day, date);
        case 5:
            return date.month == p.month && date.day == clamped_day;
        case 6:
            return date.month == p.month && is_nth(p, day, date);
        default:
            return false;
    }
}

// Fills what the request leaves out from the start and clears what the
// type does not use.
Pattern make_pattern(const AppointmentRequest& r, int64_t first_day) {
    const SystemTime start = record(first_day);
    const int start_bit = 1 << weekday(first_day);
    Pattern p;
    p.type = *r.recurrence;
    p.first_day = first_day;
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

// The recurrence fields; false when a bound leaves no occurrence.
bool add_recurrence(const AppointmentRequest& r, int64_t duration, std::vector<PimValue>& out,
                    std::string& error) {
    const int64_t first_day = r.start / kDay;
    const int64_t time_of_day = r.start % kDay;
    const Pattern p = make_pattern(r, first_day);
    const bool bounded = r.until || r.occurrences;
    int32_t count = 0;
    int64_t last_start = 0;
    if (bounded) {
        const int64_t last_day =
            std::min(r.until ? *r.until / kDay : INT64_MAX, first_day + kWalkDays);
        for (int64_t day = first_day; day <= last_day; ++day) {
            if (occurs_on(p, day)) {
                ++count;
                last_start = day * kDay + time_of_day;
                if (r.occurrences && count == *r.occurrences) {
                    break;
                }
            }
        }
        if (count == 0) {
            error = "the pattern has no occurrence";
            return false;
        }
    }
    const int64_t last_end = bounded ? last_start + duration * DateTime::ticks_per_minute : 0;
    out.insert(out.end(), {number(0x10300013, p.type), number(0x10310040, first_day * kDay),
                           number(0x10320040, last_start), number(0x10340040, last_end),
                           number(0x1035000B, bounded ? 0 : 1), number(0x10360013, count),
                           number(0x10370013, p.interval), number(0x10380013, p.mask),
                           number(0x10390013, p.day_of_month), number(0x103A0013, p.instance),
                           number(0x103B0013, duration), number(0x103C0013, p.month)});
    return true;
}

}  // namespace

std::optional<std::vector<PimValue>> appointment_values(const AppointmentRequest& request,
                                                        std::string& error) {
    AppointmentRequest r = request;
    if (r.all_day) {
        r.start -= r.start % kDay;
    }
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
