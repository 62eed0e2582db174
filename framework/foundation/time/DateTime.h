#pragma once

#include <compare>
#include <cstdint>

#include "framework/platform/text/WString.h"

namespace foundation {

// The platform's calendar record of a date and time.
struct SystemTime {
    uint16_t year = 0;          // 1601-30827 for a record that converts
    uint16_t month = 0;         // 1-12
    uint16_t day_of_week = 0;   // 0 = Sunday; ignored when converting a record
    uint16_t day = 0;           // 1-31
    uint16_t hour = 0;          // 0-23
    uint16_t minute = 0;        // 0-59
    uint16_t second = 0;        // 0-59
    uint16_t milliseconds = 0;  // 0-999
};

// A date and time broken down into its parts.
struct DateTimeFields {
    int32_t year = 0;
    int32_t month = 0;   // 1-12
    int32_t day = 0;     // 1-31
    int32_t hour = 0;    // 0-23
    int32_t minute = 0;  // 0-59
    double seconds = 0;  // the seconds and fraction within the minute
};

// An instant on the Unix scale: seconds since 1970-01-01 00:00 UTC and the
// nanoseconds (0-999,999,999) after them.
struct UnixTime {
    int64_t seconds = 0;
    int32_t nanoseconds = 0;
};

// The system's time value: a local date and time (in the device's time zone,
// with no zone attached) counted in 100-nanosecond ticks since 1601-01-01
// 00:00, the scale of file times. Non-negative values are the ones the
// calendar record can hold; negative ones convert and format as nothing.
class DateTime {
public:
    static constexpr int64_t ticks_per_second = 10'000'000;
    static constexpr int64_t ticks_per_minute = 60 * ticks_per_second;
    static constexpr int64_t ticks_per_hour = 60 * ticks_per_minute;
    static constexpr int64_t ticks_per_day = 24 * ticks_per_hour;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}
    constexpr int64_t ticks() const { return ticks_; }

    // 0 for a record out of range (year 1601-30827, month, day within the
    // month, hour, minute, second, milliseconds); the day of the week is not checked.
    static DateTime from_system_time(const SystemTime& record);
    // The record of this value; all zero for a negative value, which has none.
    SystemTime to_system_time() const;
    // The current local time of the device's zone.
    static DateTime now();

    // Year to minute through the calendar record (so fields out of range give
    // 0), then the seconds added, rounded to the tick.
    static DateTime from_fields(const DateTimeFields& fields);
    // Year to minute from the calendar record; seconds from the signed
    // remainder of the ticks within the minute.
    DateTimeFields to_fields() const;

    // -1, 0 or 1 as a is before, at or after b.
    static int compare(DateTime a, DateTime b);
    // Whole minutes from b to a, truncated toward zero and clamped to int.
    static int minutes_between(DateTime a, DateTime b);

    // The time of day in the locale's time format, without and with seconds.
    WString format_time() const;
    WString format_time_seconds() const;
    // The date in the locale's long or short date format.
    WString format_date(bool long_form) const;
    // The general date formatter:
    //   system and full: the locale's long (or short) date format;
    //   system, not full: the locale's year-and-month format;
    //   full, not system: day and month only, in the locale's order (date_picture);
    //   neither: the month name alone, full when long, else abbreviated.
    // Empty when the value cannot be formatted or the text is over 128 units.
    WString format(bool long_form, bool full, bool system) const;
    // The day of the month as decimal digits without a leading zero.
    WString format_day() const;
    // Day and month in the locale's order: format(long_form, true, false).
    WString format_day_month(bool long_form) const;

    // Conversions with UTC instants, through the device's time zone. Values
    // beyond the tick range are clamped to it.
    static DateTime from_unix_utc(int64_t seconds, int64_t nanoseconds = 0);
    UnixTime to_unix_utc() const;
    // UTC file times: 100-nanosecond ticks since 1601-01-01 00:00 UTC.
    static DateTime from_file_time_utc(int64_t utc_ticks);
    int64_t to_file_time_utc() const;

    friend constexpr bool operator==(DateTime, DateTime) = default;
    friend constexpr auto operator<=>(DateTime, DateTime) = default;

private:
    int64_t ticks_ = 0;
};

// The day-and-month picture in the locale's order: "MM.dd" ("MMMM dd" when
// long) when the locale's short date puts the month first, else "dd.MM"
// ("dd MMMM").
WString date_picture(bool long_form);

// Minutes to add to local time to get UTC, for the device's time zone in its
// current standard or daylight state.
int time_zone_bias();

}  // namespace foundation
