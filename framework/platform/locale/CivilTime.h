#pragma once

#include <cstdint>

namespace platform {

// A wall-clock date and time on the proleptic Gregorian calendar, with no
// time zone. Years are astronomical (0 is 1 BC) and must stay within about
// ±10^12 so that day and second counts fit in 64 bits.
struct CivilTime {
    int64_t year = 1970;
    int32_t month = 1;   // 1-12
    int32_t day = 1;     // 1-31
    int32_t hour = 0;    // 0-23
    int32_t minute = 0;  // 0-59
    int32_t second = 0;  // 0-59
};

inline constexpr int64_t seconds_per_day = 86400;

bool is_leap_year(int64_t year);
// The number of days of the month; 0 for a month outside 1-12.
int days_in_month(int64_t year, int month);
// Whether every field is within its calendar range (the day within its month).
bool is_valid_civil(const CivilTime& time);

// Days since 1970-01-01 of a date (month 1-12, day 1-31), by exact integer
// arithmetic over 400-year cycles; days past the month's end run on.
int64_t days_from_civil(int64_t year, int month, int day);
// The date of a day count since 1970-01-01 (the time fields are zero).
CivilTime civil_from_days(int64_t days);
// 0 = Sunday ... 6 = Saturday.
int day_of_week(int64_t days);

// Seconds since 1970-01-01 00:00 of a wall time read on the UTC scale, and back.
int64_t seconds_from_civil(const CivilTime& time);
CivilTime civil_from_seconds(int64_t seconds);

// Division rounding toward negative infinity, and the matching remainder (0 <= r < divisor).
int64_t floor_div(int64_t value, int64_t divisor);
int64_t floor_mod(int64_t value, int64_t divisor);

}  // namespace platform
