/*
 * Converts between counts of days or seconds since 1970-01-01 and proleptic Gregorian dates and
 * times. Floor division and modulo make dates before 1970 come out right.
 */
#include "framework/platform/locale/CivilTime.h"

namespace platform {

int64_t floor_div(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    // C++ division truncates toward zero. When the signs differ and there is a remainder, one is
    // subtracted: -7 / 2 truncates to -3 and becomes -4.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

int64_t floor_mod(int64_t value, int64_t divisor) {
    return value - floor_div(value, divisor) * divisor;
}

bool is_leap_year(int64_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int days_in_month(int64_t year, int month) {
    static constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        // An invalid month has no days, so is_valid_civil rejects it.
        return 0;
    }
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

bool is_valid_civil(const CivilTime& time) {
    return time.month >= 1 && time.month <= 12 && time.day >= 1 &&
           time.day <= days_in_month(time.year, time.month) && time.hour >= 0 && time.hour < 24 &&
           time.minute >= 0 && time.minute < 60 && time.second >= 0 && time.second < 60;
}

// The calendar repeats every 400 years (146,097 days). Counting years from
// March makes the leap day the last day of its year, so the day of the year
// follows from the month by one linear formula.
int64_t days_from_civil(int64_t year, int month, int day) {
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = floor_div(y, 400);
    const int64_t year_of_era = y - era * 400;
    // March is 0 and February 11, and (153 * m + 2) / 5 gives the days before month m: April (m =
    // 1) gives 155 / 5 = 31.
    const int64_t day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    // 719468 moves the count from 0000-03-01 to 1970-01-01. For 1970-01-01, y = 1969, era = 4,
    // year_of_era = 369 and day_of_year = 306, so day_of_era is 135080 and the result is 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + day_of_era - 719468;
}

CivilTime civil_from_days(int64_t days) {
    const int64_t z = days + 719468;
    const int64_t era = floor_div(z, 146097);
    const int64_t day_of_era = z - era * 146097;
    const int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const int64_t day_of_year =
        day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const int64_t shifted_month = (5 * day_of_year + 2) / 153;
    CivilTime time;
    time.day = static_cast<int32_t>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
    // Shifted months 0 to 9 are March to December, and 10 and 11 are January and February.
    time.month = static_cast<int32_t>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
    // January and February close the shifted year, so they belong to the next calendar year.
    time.year = year_of_era + era * 400 + (time.month <= 2 ? 1 : 0);
    return time;
}

int day_of_week(int64_t days) {
    // 1970-01-01 was a Thursday.
    return static_cast<int>(floor_mod(days + 4, 7));
}

int64_t seconds_from_civil(const CivilTime& time) {
    return days_from_civil(time.year, time.month, time.day) * seconds_per_day +
           time.hour * int64_t{3600} + time.minute * int64_t{60} + time.second;
}

CivilTime civil_from_seconds(int64_t seconds) {
    // Floored, so -1 second is day -1 at 23:59:59.
    CivilTime time = civil_from_days(floor_div(seconds, seconds_per_day));
    const int64_t of_day = floor_mod(seconds, seconds_per_day);
    time.hour = static_cast<int32_t>(of_day / 3600);
    time.minute = static_cast<int32_t>(of_day / 60 % 60);
    time.second = static_cast<int32_t>(of_day % 60);
    return time;
}

}  // namespace platform
