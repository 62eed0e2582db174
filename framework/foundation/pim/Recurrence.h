#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/foundation/pim/CalendarEvent.h"
#include "framework/foundation/time/DateTime.h"

namespace foundation {

// Whether an occurrence that starts at t and lasts the given minutes is over
// at now: it started before now and its end is not after now.
bool has_ended(DateTime t, DateTime now, int32_t minutes);

// (start, end) of the appointment's first occurrence that has not ended at
// now; two zero times when there is none.
//
// A recurring appointment's candidates are the days of its pattern from the
// pattern's start on, each at the appointment's time of day. Rather than
// stepping a day at a time, the daily, weekly and nth patterns go straight to
// the period (week, month or year) that holds the first day whose occurrence
// has not ended and look at that period and the one after it: one of the two
// holds a day of any pattern that can produce days at all. Monthly patterns
// step a month at a time, since a day 29-31 that a short month cannot hold
// moves them on by a day. Patterns that cannot produce a day (no weekday in
// the mask, an interval below 1, a month outside 1-12, an instance above 5,
// a yearly day below 1) have no next occurrence, and a candidate past the
// last day a date can name ends the search, so every answer takes a bounded
// number of steps whatever the fields hold.
std::pair<DateTime, DateTime> next_occurrence_of(const CalendarEvent& event, DateTime now);

// The days (DateTime's day numbers, counted from 1601-01-01) on which a
// recurring appointment's occurrences start, as next_occurrence_of walks
// its pattern: from the pattern's start on, in order, up to last_day and at
// most `most` of them. The pattern's end, its count of occurrences and
// whether it recurs at all are not looked at: they are what a writer of the
// pattern derives from these days, so that the walk reads back exactly the
// occurrences it wrote.
std::vector<int64_t> occurrence_days(const CalendarEvent& event, int64_t last_day, size_t most);

}  // namespace foundation
