/*
 * Checks when a recurring or single calendar event next occurs, and how far its pattern runs,
 * using table-driven cases and randomized comparisons. Pattern and event_of build an endless,
 * hour-long event of one recurrence type. Each Case row pairs such an event with a moment and the
 * start expected at that moment, and text renders results so failures read as dates.
 * reference_walk and nth_walk restate each pattern as a plain day-by-day walk. The random tests
 * require next_occurrence_of to agree with that walk, and require occurrence_days to list exactly
 * the days reached by calling next_occurrence_of repeatedly, each time one tick after the last
 * start.
 */
#include "framework/foundation/pim/Recurrence.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "framework/platform/locale/CivilTime.h"

namespace foundation {

namespace {

// Tick counts per day and per minute: ticks / kDay gives a day number, and multiplying back floors
// a moment to the start of its day.
constexpr int64_t kDay = DateTime::ticks_per_day;
constexpr int64_t kMinute = DateTime::ticks_per_minute;

// Weekday bits, Sunday = bit 0.
constexpr int32_t kMon = 1 << 1;
constexpr int32_t kTue = 1 << 2;
constexpr int32_t kThu = 1 << 4;
constexpr int32_t kFri = 1 << 5;

// Seconds are always zero, so every test moment lies on a whole minute unless a tick is added
// explicitly.
DateTime date_at(int year, int month, int day, int hour = 0, int minute = 0) {
    return DateTime::from_fields({year, month, day, hour, minute, 0});
}

// Negative minutes move backwards, which the has_ended rows use for moments before a start.
DateTime plus_minutes(DateTime t, int64_t minutes) {
    return DateTime(t.ticks() + minutes * kMinute);
}

// A recurring appointment of an hour without end; first is the pattern's
// first candidate, whose date starts the pattern and whose time of day every
// occurrence keeps.
struct Pattern {
    // Recurrence type code passed straight to the event: the case names use 0 for daily, 1 for
    // weekly, 2 for monthly on a day, 3 for month-nth, 5 for yearly on a day and 6 for year-nth,
    // while 4 has no step at all.
    int32_t type = 0;
    DateTime first;
    // Defaults to 1 so a case names only what differs; 0, negative and INT_MAX values make
    // stepless or impossible patterns in the later tests.
    int32_t interval = 1;
    int32_t mask = 0;
    int32_t day_of_month = 0;
    // Ordinal of the mask day within its month, 1 to 4, with 5 standing for the last one, as
    // nth_walk treats it.
    int32_t instance = 0;
    int32_t month = 0;
};

CalendarEvent event_of(const Pattern& p) {
    CalendarEvent event;
    event.is_recurring = true;
    event.no_end_date = true;
    event.recurrence_type = p.type;
    event.start = p.first;
    // Floors the first candidate to its day, so a start at 09:00 gives the same day at its
    // boundary; reference_walk adds the time of day back onto this.
    event.pattern_start_date = DateTime(p.first.ticks() / kDay * kDay);
    // duration sets the end that next_occurrence_of reports, while recurrence_duration decides
    // whether an occurrence has ended; the random tests vary only the latter.
    event.duration = 60;
    event.recurrence_duration = 60;
    event.interval = p.interval;
    event.day_of_week_mask = p.mask;
    event.day_of_month = p.day_of_month;
    event.instance = p.instance;
    event.month_of_year = p.month;
    return event;
}

// A non-recurring event, whose own end is expected back unchanged as the occurrence's end.
CalendarEvent single(DateTime start, DateTime end) {
    CalendarEvent event;
    event.start = start;
    event.end = end;
    return event;
}

std::string text(DateTime t) {
    // The default DateTime stands for no occurrence, so a missing result prints the same as an
    // expected none.
    if (t == DateTime()) {
        return "none";
    }
    // Seconds are left out because every test moment is built on whole minutes.
    const DateTimeFields f = t.to_fields();
    return std::to_string(f.year) + "-" + std::to_string(f.month) + "-" + std::to_string(f.day) +
           " " + std::to_string(f.hour) + ":" + std::to_string(f.minute);
}

// One table row: the event, the moment asked about, and the start that next_occurrence_of must
// return for it.
struct Case {
    const char* name;
    CalendarEvent event;
    DateTime now;
    DateTime expected;  // the start; DateTime() for none
};

}  // namespace

// Pins the boundary of has_ended(start, now, minutes): an hour is over exactly when now reaches
// its end, a zero-length instant only once now is a tick past it, and a negative length counts as
// ended a tick after the start.
TEST(HasEnded, EndsWhenItsLastMinuteIsOver) {
    const DateTime t = date_at(2026, 3, 10, 12, 0);
    struct Row {
        DateTime now;
        int32_t minutes;
        bool ended;
    };
    // In the last row, 2880 minutes after the start is still before a 3000-minute end, so a length
    // spanning more than two days is still running.
    const Row rows[] = {
        {plus_minutes(t, 60), 60, true},      // its end is now
        {plus_minutes(t, 59), 60, false},     // in progress
        {t, 60, false},                       // starts now
        {t, 0, false},                        // an instant at now
        {DateTime(t.ticks() + 1), 0, true},   // an instant just gone
        {plus_minutes(t, -1), 60, false},     // still to come
        {DateTime(t.ticks() + 1), -5, true},  // a negative length ends at once
        {plus_minutes(t, 2 * 24 * 60), 3000, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(has_ended(t, row.now, row.minutes), row.ended)
            << text(row.now) << " +" << row.minutes;
    }
}

TEST(NextOccurrence, FindsTheFirstOccurrenceNotYetEnded) {
    const DateTime now = date_at(2026, 3, 10, 12, 0);  // a Tuesday
    // With no_end_date off and zero occurrences, nothing is left to come; a negative count must
    // behave the same.
    CalendarEvent ended_count = event_of({.type = 0, .first = date_at(2026, 3, 1, 9, 0)});
    ended_count.no_end_date = false;
    ended_count.occurrences = 0;
    CalendarEvent negative_count = ended_count;
    negative_count.occurrences = -1;
    // running still has occurrences left, and its next daily start, 09:00 on the 11th, lies within
    // both end fields; over and past_last_start each copy it and move one field before that start.
    CalendarEvent running = event_of({.type = 0, .first = date_at(2026, 3, 1, 9, 0)});
    running.no_end_date = false;
    running.occurrences = 10;
    running.recurrence_end_time = date_at(2026, 3, 11);
    running.pattern_end_date = date_at(2026, 3, 11, 9, 0);
    CalendarEvent over = running;
    // The recurrence ends at 11:00 today, before now at 12:00, so no occurrence remains even
    // though the 11th would otherwise follow.
    over.recurrence_end_time = date_at(2026, 3, 10, 11, 0);
    CalendarEvent past_last_start = running;
    // The last allowed start is 23:00 today, but today's 09:00 has ended and the next start is
    // 09:00 tomorrow, so none is returned.
    past_last_start.pattern_end_date = date_at(2026, 3, 10, 23, 0);
    // Worked example: every 3 days from February 28 gives March 3, 6, 9 and 12; at noon on the
    // 10th the 9th has ended, so the 12th is returned, while at noon on the 9th the 11:30 start is
    // still running and is returned itself.
    const Case cases[] = {
        {"single ended a minute ago", single(plus_minutes(now, -61), plus_minutes(now, -1)), now,
         DateTime()},
        {"single in progress", single(plus_minutes(now, -30), plus_minutes(now, 30)), now,
         plus_minutes(now, -30)},
        {"every 3 days from 10 days back",
         event_of({.type = 0, .first = date_at(2026, 2, 28, 12, 0), .interval = 3}), now,
         date_at(2026, 3, 12, 12, 0)},
        {"every 3 days, one in progress",
         event_of({.type = 0, .first = date_at(2026, 2, 28, 11, 30), .interval = 3}),
         date_at(2026, 3, 9, 12, 0), date_at(2026, 3, 9, 11, 30)},
        {"daily, the one ending now is over",
         event_of({.type = 0, .first = date_at(2026, 3, 1, 11, 0)}), now,
         date_at(2026, 3, 11, 11, 0)},
        {"daily on weekdays Tuesday and Thursday",
         event_of({.type = 0, .first = date_at(2026, 3, 1, 9, 0), .mask = kTue | kThu}), now,
         date_at(2026, 3, 12, 9, 0)},
        {"every 2 weeks Monday and Thursday, Thursday passed",
         event_of(
             {.type = 1, .first = date_at(2026, 3, 1, 9, 0), .interval = 2, .mask = kMon | kThu}),
         date_at(2026, 3, 6, 12, 0), date_at(2026, 3, 16, 9, 0)},
        {"every 2 weeks Monday and Thursday, Thursday to come",
         event_of(
             {.type = 1, .first = date_at(2026, 3, 1, 9, 0), .interval = 2, .mask = kMon | kThu}),
         date_at(2026, 3, 3, 12, 0), date_at(2026, 3, 5, 9, 0)},
        {"monthly day 31 after January 31",
         event_of({.type = 2, .first = date_at(2026, 1, 31, 10, 0), .day_of_month = 31}),
         date_at(2026, 2, 2), date_at(2026, 2, 28, 10, 0)},
        {"monthly day 31 in a year divisible by 4",
         event_of({.type = 2, .first = date_at(2028, 1, 31, 10, 0), .day_of_month = 31}),
         date_at(2028, 2, 2), date_at(2028, 2, 29, 10, 0)},
        {"monthly day 31 after February",
         event_of({.type = 2, .first = date_at(2026, 1, 31, 10, 0), .day_of_month = 31}),
         date_at(2026, 3, 1), date_at(2026, 3, 31, 10, 0)},
        {"monthly day 15 from January 20",
         event_of({.type = 2, .first = date_at(2026, 1, 20, 10, 0), .day_of_month = 15}),
         date_at(2026, 1, 25), date_at(2026, 2, 15, 10, 0)},
        {"every 3 months on day 10",
         event_of(
             {.type = 2, .first = date_at(2025, 11, 10, 10, 0), .interval = 3, .day_of_month = 10}),
         now, date_at(2026, 5, 10, 10, 0)},
        {"second Tuesday starting on that day",
         event_of({.type = 3, .first = date_at(2026, 4, 14, 8, 0), .mask = kTue, .instance = 2}),
         now, date_at(2026, 4, 14, 8, 0)},
        {"last Tuesday passes the one in progress",
         event_of({.type = 3, .first = date_at(2026, 1, 1, 10, 0), .mask = kTue, .instance = 5}),
         date_at(2026, 3, 31, 10, 30), date_at(2026, 4, 28, 10, 0)},
        {"yearly on March 15",
         event_of({.type = 5, .first = date_at(2020, 3, 15, 7, 0), .day_of_month = 15, .month = 3}),
         now, date_at(2026, 3, 15, 7, 0)},
        {"yearly on February 29 in other years",
         event_of({.type = 5, .first = date_at(2024, 2, 29, 7, 0), .day_of_month = 29, .month = 2}),
         now, date_at(2027, 2, 28, 7, 0)},
        {"last Friday of December",
         event_of({.type = 6,
                   .first = date_at(2026, 1, 1, 18, 0),
                   .mask = kFri,
                   .instance = 5,
                   .month = 12}),
         now, date_at(2026, 12, 25, 18, 0)},
        {"first Monday of March from a later month",
         event_of({.type = 6,
                   .first = date_at(2026, 4, 1, 9, 0),
                   .mask = kMon,
                   .instance = 1,
                   .month = 3}),
         now, date_at(2027, 3, 1, 9, 0)},
        {"occurrences 0", ended_count, now, DateTime()},
        {"occurrences -1", negative_count, now, DateTime()},
        {"with an end still running", running, now, date_at(2026, 3, 11, 9, 0)},
        {"recurrence over before now", over, now, DateTime()},
        {"next start past the pattern's end", past_last_start, now, DateTime()},
    };
    for (const Case& c : cases) {
        const auto [start, end] = next_occurrence_of(c.event, c.now);
        EXPECT_EQ(text(start), text(c.expected)) << c.name;
        // Recurring events report start plus duration in minutes, single events report their own
        // end, and none pairs with no end.
        const DateTime expected_end = c.expected == DateTime() ? DateTime()
                                      : c.event.is_recurring
                                          ? plus_minutes(c.expected, c.event.duration)
                                          : c.event.end;
        EXPECT_EQ(end, expected_end) << c.name;
    }
}

// Patterns that cannot produce a day, and intervals so long that the next day
// lies beyond the calendar, end at once with none.
TEST(NextOccurrence, ImpossiblePatternsEndWithNone) {
    const DateTime now = date_at(2026, 3, 10, 12, 0);
    // past lies before now, so a pattern that merely kept its first candidate would return it;
    // each case here must give none instead.
    const DateTime past = date_at(2026, 2, 3, 9, 0);
    const Case cases[] = {
        {"daily, mask without a weekday",
         event_of({.type = 0, .first = past, .mask = 0x80}),
         now,
         {}},
        {"daily, negative interval", event_of({.type = 0, .first = past, .interval = -2}), now, {}},
        {"daily, endless interval",
         event_of({.type = 0, .first = past, .interval = INT_MAX}),
         now,
         {}},
        {"weekly, empty mask", event_of({.type = 1, .first = past, .mask = 0}), now, {}},
        {"weekly, interval 0",
         event_of({.type = 1, .first = past, .interval = 0, .mask = kMon}),
         now,
         {}},
        {"weekly, negative interval",
         event_of({.type = 1, .first = past, .interval = -1, .mask = kMon}),
         now,
         {}},
        {"weekly, endless interval",
         event_of({.type = 1, .first = past, .interval = INT_MAX, .mask = kMon}),
         now,
         {}},
        {"monthly, negative interval",
         event_of({.type = 2, .first = past, .interval = -1, .day_of_month = 3}),
         now,
         {}},
        {"monthly, negative day",
         event_of({.type = 2, .first = past, .day_of_month = -1}),
         now,
         {}},
        {"monthly, endless interval",
         event_of({.type = 2, .first = past, .interval = INT_MAX, .day_of_month = 3}),
         now,
         {}},
        {"month-nth, empty mask", event_of({.type = 3, .first = past, .instance = 2}), now, {}},
        {"month-nth, interval 0",
         event_of({.type = 3, .first = past, .interval = 0, .mask = kMon, .instance = 2}),
         now,
         {}},
        {"month-nth, instance 6",
         event_of({.type = 3, .first = past, .mask = kMon, .instance = 6}),
         now,
         {}},
        {"month-nth, negative instance",
         event_of({.type = 3, .first = past, .mask = kMon, .instance = -1}),
         now,
         {}},
        {"month-nth, endless interval",
         event_of({.type = 3, .first = past, .interval = INT_MAX, .mask = kMon, .instance = 1}),
         now,
         {}},
        {"yearly, month 0",
         event_of({.type = 5, .first = past, .day_of_month = 3, .month = 0}),
         now,
         {}},
        {"yearly, month 13",
         event_of({.type = 5, .first = past, .day_of_month = 3, .month = 13}),
         now,
         {}},
        {"yearly, negative day",
         event_of({.type = 5, .first = past, .day_of_month = -4, .month = 2}),
         now,
         {}},
        {"yearly, day 0",
         event_of({.type = 5, .first = past, .day_of_month = 0, .month = 2}),
         now,
         {}},
        {"year-nth, month 13",
         event_of({.type = 6, .first = past, .mask = kMon, .instance = 1, .month = 13}),
         now,
         {}},
        {"year-nth, empty mask",
         event_of({.type = 6, .first = past, .instance = 1, .month = 3}),
         now,
         {}},
        {"year-nth, instance 7",
         event_of({.type = 6, .first = past, .mask = kMon, .instance = 7, .month = 3}),
         now,
         {}},
    };
    // Only the start is checked; each case must come back as none rather than run on or pick a
    // day.
    for (const Case& c : cases) {
        EXPECT_EQ(text(next_occurrence_of(c.event, c.now).first), "none") << c.name;
    }
}

// Where the pattern leaves nothing to walk the first candidate stands, even
// when it has ended.
TEST(NextOccurrence, PatternsWithoutAStepKeepTheirStart) {
    const DateTime now = date_at(2026, 3, 10, 12, 0);
    const DateTime past = date_at(2026, 2, 3, 9, 0);
    // Each event has interval 0, day 0, instance 0 or type 4, so it has no step to take, and past
    // comes back even though it ended weeks before now.
    const CalendarEvent events[] = {
        event_of({.type = 0, .first = past, .interval = 0}),
        event_of({.type = 2, .first = past, .day_of_month = 0}),
        event_of({.type = 2, .first = past, .interval = 0, .day_of_month = 5}),
        event_of({.type = 3, .first = past, .mask = kMon, .instance = 0}),
        event_of({.type = 6, .first = past, .mask = kMon, .instance = 0, .month = 3}),
        event_of({.type = 4, .first = past}),
    };
    for (const CalendarEvent& event : events) {
        EXPECT_EQ(next_occurrence_of(event, now).first, past) << event.recurrence_type;
    }
}

namespace {

// Sunday = 0 ... Saturday = 6, from the calendar rather than from day counts.
int weekday(DateTime t) {
    const DateTimeFields f = t.to_fields();
    return platform::day_of_week(platform::days_from_civil(f.year, f.month, f.day));
}

// True when t's weekday bit is set in mask; with Sunday as bit 0, kTue matches a Tuesday.
bool bit(int32_t mask, DateTime t) {
    return ((mask >> weekday(t)) & 1) != 0;
}

int month_length(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 29 days whenever the year divides by 4; month runs from 1 to 12.
    return month == 2 && year % 4 == 0 ? 29 : kLengths[month - 1];
}

DateTime days_later(DateTime t, int64_t days) {
    return DateTime(t.ticks() + days * kDay);
}

// The month-nth and year-nth walks, a day at a time with the ordinal of each
// day counted from the 1st.
std::optional<DateTime> nth_walk(const CalendarEvent& e, DateTime t, DateTime now) {
    const DateTimeFields f = t.to_fields();
    // Counts the mask days from the 1st up to and including t's own day, so t's ordinal is already
    // in place before the walk starts.
    int ordinal = 0;
    for (int day = 1; day <= f.day; ++day) {
        ordinal += bit(e.day_of_week_mask, date_at(f.year, f.month, day)) ? 1 : 0;
    }
    int number = 0;  // of t's month, counted from the first
    // Month-nth (type 3) accepts every interval-th month counted from t's month; year-nth accepts
    // only month_of_year.
    const auto qualifies = [&](int month_number, int month) {
        return e.recurrence_type == 3 ? month_number % e.interval == 0 : month == e.month_of_year;
    };
    std::optional<DateTime> latest;
    int previous_month = f.month;
    // Steps one day at a time for at most 3000 days; finding no match in that span gives nullopt.
    for (int step = 0; step < 3000; ++step, t = days_later(t, 1)) {
        const DateTimeFields d = t.to_fields();
        if (step > 0 && d.day == 1) {
            // Instance 5 means the last mask day of a month, which is known only once the month is
            // over: on the next 1st, latest is returned if its month qualified and it starts at or
            // after now, so an occurrence already in progress is passed over.
            if (e.instance == 5 && qualifies(number, previous_month) && latest && *latest >= now) {
                return latest;
            }
            ++number;
            // Ordinals restart with each month, while the month number keeps rising so type 3 can
            // test it against the interval.
            ordinal = 0;
        }
        previous_month = d.month;
        if (bit(e.day_of_week_mask, t)) {
            // Step 0's day was already counted in the prelude, so only later days add to the
            // ordinal.
            ordinal += step > 0 ? 1 : 0;
            latest = t;
            // Instances 1 to 4 return the first mask day in a qualifying month whose ordinal
            // matches and which has not ended.
            if (e.instance < 5 && qualifies(number, d.month) && ordinal == e.instance &&
                !has_ended(t, now, e.recurrence_duration)) {
                return t;
            }
        }
    }
    return std::nullopt;
}

// The walks as plainly as they can be written, a day at a time: what the
// quick ones must agree with on every pattern that produces days.
std::optional<DateTime> reference_walk(const CalendarEvent& e, DateTime now) {
    const DateTimeFields s = e.start.to_fields();
    const DateTimeFields p = e.pattern_start_date.to_fields();
    // Starts on the pattern's first day at the start's time of day; pattern_start_date is the
    // floored day, so the hour and minute differences restore the time.
    DateTime t = plus_minutes(e.pattern_start_date, (s.hour - p.hour) * 60 + s.minute - p.minute);
    const auto ended = [&](DateTime x) { return has_ended(x, now, e.recurrence_duration); };
    int steps = 0;
    switch (e.recurrence_type) {
        case 0:
            // With a mask, daily patterns step one day at a time to the next unended mask day and
            // ignore interval; without a mask, they step interval days until a day has not ended.
            while (e.day_of_week_mask != 0 && (ended(t) || !bit(e.day_of_week_mask, t))) {
                t = days_later(t, 1);
            }
            while (e.day_of_week_mask == 0 && ended(t)) {
                t = days_later(t, e.interval);
            }
            return t;
        case 1:
            for (int x = 0; x < 3000; ++x) {
                if (!ended(t) && bit(e.day_of_week_mask, t)) {
                    return t;
                }
                // After a Saturday the walk skips interval - 1 whole weeks: with interval 2 it
                // adds 8 days, landing on the Sunday of the week after next.
                t = days_later(t, (weekday(t) == 6 ? e.interval * 7 - 7 : 0) + 1);
            }
            return std::nullopt;
        case 2:
            // The walk moves only while t has ended, and gives up after 3000 steps.
            while (ended(t) && ++steps < 3000) {
                const DateTimeFields d = t.to_fields();
                const int length = month_length(d.year, d.month);
                // Day 31 in a 30-day month becomes the 30th, and in a 28-day February the 28th.
                const int target = std::min(e.day_of_month, length);
                if (d.day < target) {
                    // Still before this month's target day, so jump straight to it.
                    t = days_later(t, target - d.day);
                    continue;
                }
                // Moves to the month's last day, and adding each following month's length lands on
                // that month's last day; the final month adds min(day_of_month, its length)
                // instead. From January 31 with day 31 and interval 1, this adds 0 and then 28,
                // giving February 28.
                t = days_later(t, length - d.day);
                int year = d.year;
                int month = d.month;
                for (int i = 0; i < e.interval; ++i) {
                    year += month == 12 ? 1 : 0;
                    month = month % 12 + 1;
                    const int next = month_length(year, month);
                    t = days_later(t, i + 1 < e.interval ? next : std::min(e.day_of_month, next));
                }
            }
            return t;
        case 3:
        case 6:
            return nth_walk(e, t, now);
        case 5:
            // Walks day by day to month_of_year on the clamped day, so February 29 falls on the
            // 28th in years without one.
            for (int x = 0; x < 3000; ++x, t = days_later(t, 1)) {
                const DateTimeFields d = t.to_fields();
                if (d.month == e.month_of_year && !ended(t) &&
                    d.day == std::min(e.day_of_month, month_length(d.year, d.month))) {
                    return t;
                }
            }
            return std::nullopt;
        default:
            // Any other type, such as 4, has no step and returns its first candidate.
            return t;
    }
}

}  // namespace

// Random patterns of every type that produce days, their starts from two
// years back to two months ahead, against the day-at-a-time walks.
TEST(NextOccurrence, AgreesWithTheWalkADayAtATime) {
    // A fixed seed makes every round reproducible from the round number printed on failure.
    std::mt19937 random(20260310);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int types[] = {0, 1, 2, 3, 5, 6};
    // Negative and zero lengths exercise has_ended's edge cases inside every walk.
    const int32_t lengths[] = {-30, 0, 1, 60, 1440, 3000};
    for (int round = 0; round < 600; ++round) {
        // now falls anywhere, to the minute, within 365 days from the start of 2026.
        const DateTime now = plus_minutes(date_at(2026, 1, 1), pick(0, 365 * 24 * 60));
        Pattern pattern;
        pattern.type = types[pick(0, 5)];
        pattern.first = plus_minutes(days_later(date_at(2026, 1, 1), pick(-760, 420)),
                                     pick(0, 23) * 60 + pick(0, 59));
        pattern.interval = pick(1, 3);
        // Daily patterns get an empty mask half the time so the interval walk is tested; every
        // other mask has at least one weekday bit, which each type needs in order to produce a
        // day.
        pattern.mask = pattern.type == 0 && pick(0, 1) == 0 ? 0 : pick(1, 127);
        pattern.day_of_month = pick(1, 31);
        pattern.instance = pick(1, 5);
        pattern.month = pick(1, 12);
        CalendarEvent event = event_of(pattern);
        event.recurrence_duration = lengths[pick(0, 5)];
        const std::optional<DateTime> expected = reference_walk(event, now);
        // Every generated pattern produces days, so the reference walk must find one within its
        // cap; a failure here points at the generator rather than at next_occurrence_of.
        ASSERT_TRUE(expected) << round;
        EXPECT_EQ(text(next_occurrence_of(event, now).first), text(*expected))
            << "round " << round << " type " << pattern.type << " from " << text(pattern.first)
            << " at " << text(now) << " mask " << pattern.mask << " interval " << pattern.interval
            << " day " << pattern.day_of_month << " instance " << pattern.instance << " month "
            << pattern.month << " length " << event.recurrence_duration;
    }
}

// The days a writer of a pattern counts are those the walk steps through,
// one occurrence after the other, for random patterns of every type.
TEST(OccurrenceDays, AreTheDaysTheWalkGoesThrough) {
    std::mt19937 random(20260311);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const int types[] = {0, 1, 2, 3, 5, 6};
    for (int round = 0; round < 200; ++round) {
        Pattern pattern;
        pattern.type = types[pick(0, 5)];
        pattern.first =
            plus_minutes(days_later(date_at(2026, 1, 1), pick(-400, 400)), pick(0, 1439));
        pattern.interval = pick(1, 3);
        pattern.mask = pattern.type == 0 && pick(0, 1) == 0 ? 0 : pick(1, 127);
        pattern.day_of_month = pick(1, 31);
        pattern.instance = pick(1, 5);
        pattern.month = pick(1, 12);
        CalendarEvent event = event_of(pattern);
        event.recurrence_duration = 0;  // ended once it has started
        // The comparison stops 800 days after the first day or after 12 occurrences, whichever
        // comes first, and both limits are passed to occurrence_days.
        const int64_t last_day = pattern.first.ticks() / kDay + 800;
        std::vector<int64_t> walked;
        // Each call returns the next occurrence, and now then moves one tick past its start, which
        // with length 0 ends it, so the following call moves on.
        DateTime now = event.pattern_start_date;
        while (walked.size() < 12) {
            const DateTime t = next_occurrence_of(event, now).first;
            // No occurrence, or one beyond last_day, ends the list, matching occurrence_days
            // stopping at last_day.
            if (t == DateTime() || t.ticks() / kDay > last_day) {
                break;
            }
            walked.push_back(t.ticks() / kDay);
            now = DateTime(t.ticks() + 1);
        }
        EXPECT_EQ(occurrence_days(event, last_day, 12), walked)
            << "round " << round << " type " << pattern.type << " from " << text(pattern.first);
    }
    // A pattern whose walk stays on its start has that one occurrence only.
    const CalendarEvent stays = event_of({.type = 4, .first = date_at(2026, 2, 3, 9, 0)});
    // Type 4 never steps, so asking for 5 days within 100 gives just its start.
    EXPECT_EQ(occurrence_days(stays, stays.start.ticks() / kDay + 100, 5).size(), 1u);
}

}  // namespace foundation
