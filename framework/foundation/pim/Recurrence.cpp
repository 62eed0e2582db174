#include "framework/foundation/pim/Recurrence.h"

#include <algorithm>
#include <optional>

#include "framework/platform/locale/CivilTime.h"

namespace foundation {

using platform::CivilTime;
using platform::floor_div;
using platform::floor_mod;

namespace {

constexpr int64_t kDay = DateTime::ticks_per_day;
constexpr int32_t kWeek = 0x7F;  // the seven weekday bits of a mask

// Days are numbered from 1601-01-01, where DateTime's scale starts.
const int64_t kEpoch = platform::days_from_civil(1601, 1, 1);
// The last day a calendar record can name; a candidate after it ends the
// search (and its ticks would not fit).
const int64_t kLastDay = platform::days_from_civil(30827, 12, 31) - kEpoch;

int64_t ceil_div(int64_t value, int64_t divisor) {
    return -floor_div(-value, divisor);
}

// Sunday = 0 ... Saturday = 6, the bit numbers of the weekday mask
// (1601-01-01 was a Monday).
int weekday(int64_t day) {
    return static_cast<int>(floor_mod(day + 1, 7));
}

bool in_mask(int32_t mask, int64_t day) {
    return ((mask >> weekday(day)) & 1) != 0;
}

int64_t day_number(int64_t year, int month, int day) {
    return platform::days_from_civil(year, month, day) - kEpoch;
}

CivilTime date_of(int64_t day) {
    return platform::civil_from_days(day + kEpoch);
}

// Months counted from January of year 0, so that months add up.
int64_t month_index(int64_t year, int month) {
    return year * 12 + month - 1;
}

int64_t month_index_of(int64_t day) {
    const CivilTime date = date_of(day);
    return month_index(date.year, date.month);
}

const int64_t kLastMonth = month_index(30827, 12);

// A month's length as appointments count it: February has 29 days in every
// year divisible by 4.
int pattern_month_length(int64_t year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && floor_mod(year, 4) == 0 ? 29 : kLengths[month - 1];
}

// Where the walks start and what they must reach, in day numbers; every
// candidate keeps the time of day of the aligned start.
struct Walk {
    int64_t first;  // the aligned start's day
    // The first day whose occurrence has not ended (has_ended grows with t,
    // so every later day's has not either).
    int64_t open;
    int64_t upcoming;  // the first day whose occurrence starts at or after now
};

std::optional<int64_t> daily(const CalendarEvent& event, const Walk& walk) {
    const int32_t mask = event.day_of_week_mask;
    if (mask != 0) {
        const int64_t from = std::max(walk.first, walk.open);
        for (int64_t day = from; day < from + 7 && (mask & kWeek) != 0; ++day) {
            if (in_mask(mask, day)) {
                return day;
            }
        }
        return std::nullopt;
    }
    if (event.interval == 0) {
        return walk.first;
    }
    if (event.interval < 0) {
        return std::nullopt;
    }
    if (walk.first >= walk.open) {
        return walk.first;
    }
    const int64_t steps = ceil_div(walk.open - walk.first, event.interval);
    return walk.first + steps * event.interval;
}

// Weeks run Sunday to Saturday; after each week passed, interval - 1 whole
// weeks are skipped.
std::optional<int64_t> weekly(const CalendarEvent& event, const Walk& walk) {
    const int32_t mask = event.day_of_week_mask;
    if ((mask & kWeek) == 0 || event.interval < 1) {
        return std::nullopt;
    }
    const int64_t from = std::max(walk.first, walk.open);
    const int64_t span = 7 * int64_t{event.interval};
    const int64_t sunday = walk.first - weekday(walk.first);
    int64_t week = sunday + floor_div(from - sunday, span) * span;
    for (int pass = 0; pass < 2; ++pass, week += span) {
        for (int day = 0; day < 7; ++day) {
            if (week + day >= from && ((mask >> day) & 1) != 0) {
                return week + day;
            }
        }
    }
    return std::nullopt;
}

std::optional<int64_t> monthly(const CalendarEvent& event, const Walk& walk) {
    const int32_t wanted = event.day_of_month;
    if (wanted == 0 || event.interval == 0) {
        return walk.first;
    }
    if (wanted < 0 || event.interval < 0) {
        return std::nullopt;
    }
    int64_t day = walk.first;
    while (day < walk.open && day <= kLastDay) {
        const CivilTime date = date_of(day);
        const int target = std::min(wanted, pattern_month_length(date.year, date.month));
        if (date.day < target) {
            // A target past the real month's end (February 29 of a century
            // year) runs on into the next month, as day counting does.
            day = day_number(date.year, date.month, target);
            continue;
        }
        const int64_t next = month_index(date.year, date.month) + event.interval;
        const int64_t year = floor_div(next, 12);
        const int month = static_cast<int>(floor_mod(next, 12)) + 1;
        day = day_number(year, month, std::min(wanted, pattern_month_length(year, month)));
    }
    return day;
}

// The instance-th day of the month whose weekday is in the mask, or the
// last such day for instance 5. The mask holds a weekday and instance is 1-5,
// so the day is within the month's first or last week, or its 28th day.
int64_t masked_day(int64_t month, int32_t mask, int instance) {
    const int64_t year = floor_div(month, 12);
    const int number = static_cast<int>(floor_mod(month, 12)) + 1;
    const int64_t first = day_number(year, number, 1);
    const int length = platform::days_in_month(year, number);
    if (instance == 5) {
        int64_t day = first + length - 1;
        while (!in_mask(mask, day)) {
            --day;
        }
        return day;
    }
    int seen = 0;
    int64_t day = first;
    for (;; ++day) {
        if (in_mask(mask, day) && ++seen == instance) {
            return day;
        }
    }
}

// The month-nth and year-nth walks: the qualifying months are base + k *
// period; within one the day is fixed by mask and instance. Instances 1-4
// want a day from the start on that has not ended; the last (5) a day from
// the start on that starts at or after now, an occurrence in progress being
// passed over.
std::optional<int64_t> nth(const CalendarEvent& event, const Walk& walk, int64_t base,
                           int64_t period) {
    const int instance = event.instance;
    const int32_t mask = event.day_of_week_mask;
    if (instance < 0 || instance > 5 || (mask & kWeek) == 0) {
        return std::nullopt;
    }
    const int64_t from = std::max(walk.first, instance == 5 ? walk.upcoming : walk.open);
    int64_t month = base + floor_div(month_index_of(from) - base, period) * period;
    for (int pass = 0; pass < 2 && month <= kLastMonth; ++pass, month += period) {
        const int64_t day = masked_day(month, mask, instance);
        if (day >= from) {
            return day;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> month_nth(const CalendarEvent& event, const Walk& walk) {
    if (event.instance == 0) {
        return walk.first;
    }
    if (event.interval < 1) {
        return std::nullopt;
    }
    return nth(event, walk, month_index_of(walk.first), event.interval);
}

std::optional<int64_t> year_nth(const CalendarEvent& event, const Walk& walk) {
    if (event.instance == 0) {
        return walk.first;
    }
    if (event.month_of_year < 1 || event.month_of_year > 12) {
        return std::nullopt;
    }
    return nth(event, walk, event.month_of_year - 1, 12);
}

// The pattern's day may be a February 29 the calendar does not have (a
// century year not divisible by 400); such a year has no candidate, and the
// year after it always has one, so three years are enough.
std::optional<int64_t> yearly(const CalendarEvent& event, const Walk& walk) {
    const int month = event.month_of_year;
    if (month < 1 || month > 12 || event.day_of_month < 1) {
        return std::nullopt;
    }
    const int64_t from = std::max(walk.first, walk.open);
    const int64_t first_year = date_of(from).year;
    for (int64_t year = first_year; year <= first_year + 2; ++year) {
        const int day = std::min(event.day_of_month, pattern_month_length(year, month));
        if (day <= platform::days_in_month(year, month) && day_number(year, month, day) >= from) {
            return day_number(year, month, day);
        }
    }
    return std::nullopt;
}

std::optional<int64_t> walk_pattern(const CalendarEvent& event, const Walk& walk) {
    switch (event.recurrence_type) {
        case 0:
            return daily(event, walk);
        case 1:
            return weekly(event, walk);
        case 2:
            return monthly(event, walk);
        case 3:
            return month_nth(event, walk);
        case 5:
            return yearly(event, walk);
        case 6:
            return year_nth(event, walk);
        default:
            return walk.first;
    }
}

// The pattern's start at the appointment's hour and minute.
int64_t aligned_start(const CalendarEvent& event) {
    const int64_t start = event.start.ticks();
    const int64_t pattern = event.pattern_start_date.ticks();
    const auto hours = [](int64_t t) { return floor_mod(t, kDay) / DateTime::ticks_per_hour; };
    const auto minutes = [](int64_t t) {
        return floor_mod(t, DateTime::ticks_per_hour) / DateTime::ticks_per_minute;
    };
    return pattern + (hours(start) - hours(pattern)) * DateTime::ticks_per_hour +
           (minutes(start) - minutes(pattern)) * DateTime::ticks_per_minute;
}

}  // namespace

bool has_ended(DateTime t, DateTime now, int32_t minutes) {
    return t < now && t.ticks() + minutes * DateTime::ticks_per_minute <= now.ticks();
}

std::pair<DateTime, DateTime> next_occurrence_of(const CalendarEvent& event, DateTime now) {
    if (!event.is_recurring) {
        return event.end < now ? std::pair<DateTime, DateTime>()
                               : std::pair(event.start, event.end);
    }
    if (!event.no_end_date && (event.occurrences <= 0 || event.recurrence_end_time < now)) {
        return {};
    }
    const int64_t aligned = aligned_start(event);
    const int64_t time_of_day = floor_mod(aligned, kDay);
    // An occurrence starting at t has ended exactly when t is before both
    // now and now - length + 1 tick.
    const int64_t length = event.recurrence_duration * DateTime::ticks_per_minute;
    const int64_t open_from = std::min(now.ticks(), now.ticks() - length + 1);
    const Walk walk{floor_div(aligned, kDay), ceil_div(open_from - time_of_day, kDay),
                    ceil_div(now.ticks() - time_of_day, kDay)};
    const std::optional<int64_t> day = walk_pattern(event, walk);
    if (!day || *day > kLastDay) {
        return {};
    }
    const DateTime t(*day * kDay + time_of_day);
    if (!event.no_end_date && t > event.pattern_end_date) {
        return {};
    }
    return {t, DateTime(t.ticks() + event.duration * DateTime::ticks_per_minute)};
}

std::vector<int64_t> occurrence_days(const CalendarEvent& event, int64_t last_day, size_t most) {
    std::vector<int64_t> days;
    const int64_t first = floor_div(aligned_start(event), kDay);
    last_day = std::min(last_day, kLastDay);
    for (int64_t from = first; days.size() < most && from <= last_day;) {
        // From a day on, the first occurrence that starts on it or later.
        const std::optional<int64_t> day = walk_pattern(event, Walk{first, from, from});
        // A pattern whose walk stays on its first day has that one only.
        if (!day || *day < from || *day > last_day) {
            break;
        }
        days.push_back(*day);
        from = *day + 1;
    }
    return days;
}

}  // namespace foundation
