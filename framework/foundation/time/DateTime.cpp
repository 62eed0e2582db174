/*
 * Converts the local tick count of DateTime to and from the calendar record, broken-down fields,
 * Unix seconds and UTC file times, and formats it through the current locale's pictures. Calendar
 * arithmetic runs on platform day counts offset by first_day, and products that could pass 64 bits
 * are taken in __int128 and pinned by saturate. Since the ticks hold local time, every UTC
 * conversion goes through platform::local_from_utc or utc_from_local.
 */
#include "framework/foundation/time/DateTime.h"

#include <time.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "framework/platform/locale/CivilTime.h"
#include "framework/platform/locale/LocalTime.h"
#include "framework/platform/locale/LocaleInfo.h"
#include "framework/platform/locale/PictureFormat.h"

namespace foundation {

using platform::floor_div;
using platform::floor_mod;

namespace {

// Day 0 of the tick scale, 1601-01-01, in days from 1970-01-01.
const int64_t first_day = platform::days_from_civil(1601, 1, 1);
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t unix_epoch_seconds = 11'644'473'600;
// Bounds for Unix seconds taken in, so that arithmetic on them cannot overflow
// before the result is clamped to the tick range.
constexpr int64_t seconds_limit = int64_t{1} << 59;
constexpr size_t format_limit = 128;

// Clamps a 128-bit intermediate to the int64_t range, so tick sums that overflow pin at the
// extremes instead of wrapping.
int64_t saturate(__int128 value) {
    return static_cast<int64_t>(std::clamp<__int128>(value, INT64_MIN, INT64_MAX));
}

// Ticks from seconds since 1970 on the scale of the same clock, plus ticks within the second.
int64_t ticks_from_unix(int64_t seconds, int64_t sub_ticks) {
    // The multiply is done in 128 bits because even seconds_limit (2^59) times 10^7 ticks is far
    // beyond int64_t; saturate then pins the result.
    return saturate(static_cast<__int128>(seconds + unix_epoch_seconds) *
                        DateTime::ticks_per_second +
                    sub_ticks);
}

// A negative value has no record, so each formatter that calls this returns empty text for it.
bool local_civil(DateTime time, platform::CivilTime& out) {
    if (time.ticks() < 0) {
        return false;
    }
    const SystemTime record = time.to_system_time();
    out = {record.year, record.month, record.day, record.hour, record.minute, record.second};
    return true;
}

// The short date of 22 November 2000 shows whether the locale puts the month first.
WString date_picture_for(const platform::LocaleInfo& locale, bool long_form) {
    // For a short date such as "22.11.2000" the month is found after the day, giving a day-first
    // picture; when either number is absent, for instance a month shown by name, the day-first
    // pictures are used too.
    const WString sample =
        platform::format_picture(locale.short_date, {2000, 11, 22, 0, 0, 0}, locale);
    const size_t month = sample.find(u"11");
    const size_t day = sample.find(u"22");
    const bool month_first = month != WString::npos && day != WString::npos && month < day;
    if (month_first) {
        return long_form ? u"MMMM dd" : u"MM.dd";
    }
    return long_form ? u"dd MMMM" : u"dd.MM";
}

// Read from the host's wall clock, not from the process Clock, so a virtual clock does not move
// dates.
UnixTime unix_now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return {static_cast<int64_t>(now.tv_sec), static_cast<int32_t>(now.tv_nsec)};
}

}  // namespace

DateTime DateTime::from_system_time(const SystemTime& r) {
    // The day bound comes from days_in_month, so 29 February passes only in leap years; any
    // failure gives tick 0, which is 1601-01-01 00:00.
    const bool valid = r.year >= 1601 && r.year <= 30827 && r.month >= 1 && r.month <= 12 &&
                       r.day >= 1 && r.day <= platform::days_in_month(r.year, r.month) &&
                       r.hour < 24 && r.minute < 60 && r.second < 60 && r.milliseconds < 1000;
    if (!valid) {
        return DateTime(0);
    }
    // Example: 1601-01-02 gives days = 1, so 10:00 that day is 864,000,000,000 + 360,000,000,000
    // ticks.
    const int64_t days = platform::days_from_civil(r.year, r.month, r.day) - first_day;
    return DateTime(days * ticks_per_day + r.hour * ticks_per_hour + r.minute * ticks_per_minute +
                    r.second * ticks_per_second + r.milliseconds * int64_t{10'000});
}

SystemTime DateTime::to_system_time() const {
    if (ticks_ < 0) {
        return {};
    }
    // Negatives returned early, so plain division is enough; one day and 90 minutes of ticks gives
    // days 1, hour 1 and minute 90 % 60 = 30.
    const int64_t days = ticks_ / ticks_per_day;
    const int64_t of_day = ticks_ % ticks_per_day;
    const platform::CivilTime date = platform::civil_from_days(first_day + days);
    SystemTime record;
    record.year = static_cast<uint16_t>(date.year);
    record.month = static_cast<uint16_t>(date.month);
    // The weekday is filled here although from_system_time ignores it.
    record.day_of_week = static_cast<uint16_t>(platform::day_of_week(first_day + days));
    record.day = static_cast<uint16_t>(date.day);
    record.hour = static_cast<uint16_t>(of_day / ticks_per_hour);
    record.minute = static_cast<uint16_t>(of_day / ticks_per_minute % 60);
    record.second = static_cast<uint16_t>(of_day / ticks_per_second % 60);
    record.milliseconds = static_cast<uint16_t>(of_day / 10'000 % 1000);
    return record;
}

DateTime DateTime::now() {
    const UnixTime now = unix_now();
    return from_unix_utc(now.seconds, now.nanoseconds);
}

DateTime DateTime::from_fields(const DateTimeFields& fields) {
    // Each whole part must fit a uint16_t field; a negative or too large part, like a record
    // from_system_time rejects, leaves the base at tick 0 so only the seconds count.
    const int32_t parts[] = {fields.year, fields.month, fields.day, fields.hour, fields.minute};
    const bool fit = std::all_of(std::begin(parts), std::end(parts),
                                 [](int32_t part) { return part >= 0 && part <= UINT16_MAX; });
    int64_t ticks = 0;
    if (fit) {
        SystemTime record;
        record.year = static_cast<uint16_t>(fields.year);
        record.month = static_cast<uint16_t>(fields.month);
        record.day = static_cast<uint16_t>(fields.day);
        record.hour = static_cast<uint16_t>(fields.hour);
        record.minute = static_cast<uint16_t>(fields.minute);
        ticks = from_system_time(record).ticks_;
    }
    // Rounding, not truncating, keeps seconds read back from to_fields exact.
    const double scaled = fields.seconds * static_cast<double>(ticks_per_second);
    // Example: 12.5 seconds gives 125,000,000 ticks; NaN or infinity adds nothing, and the clamp
    // keeps llround within long long.
    const int64_t seconds_ticks =
        std::isfinite(scaled) ? std::llround(std::clamp(scaled, -9e18, 9e18)) : 0;
    // The sum is taken in 128 bits because seconds_ticks can be near ±9e18.
    return DateTime(saturate(static_cast<__int128>(ticks) + seconds_ticks));
}

DateTimeFields DateTime::to_fields() const {
    const SystemTime record = to_system_time();
    DateTimeFields fields;
    fields.year = record.year;
    fields.month = record.month;
    fields.day = record.day;
    fields.hour = record.hour;
    fields.minute = record.minute;
    // The signed remainder means a negative value, whose record is all zero, reads back as e.g.
    // -30.0 seconds; 125,000,000 ticks past the minute reads back as 12.5.
    fields.seconds = static_cast<double>(ticks_ % ticks_per_minute) / ticks_per_second;
    return fields;
}

int DateTime::compare(DateTime a, DateTime b) {
    return a.ticks_ < b.ticks_ ? -1 : (a.ticks_ > b.ticks_ ? 1 : 0);
}

int DateTime::minutes_between(DateTime a, DateTime b) {
    // The difference of two extreme tick values does not fit int64_t, so it is taken in 128 bits;
    // a 90 seconds before b gives -1.
    const __int128 minutes = (static_cast<__int128>(a.ticks_) - b.ticks_) / ticks_per_minute;
    return static_cast<int>(std::clamp<__int128>(minutes, INT_MIN, INT_MAX));
}

WString DateTime::format_time() const {
    platform::CivilTime time;
    if (!local_civil(*this, time)) {
        return {};
    }
    const auto shared = platform::LocaleInfo::current();
    const platform::LocaleInfo& locale = *shared;
    // Both time formatters use the locale's time format; this one first passes it through
    // picture_without_seconds.
    return platform::format_picture(platform::picture_without_seconds(locale.time_format), time,
                                    locale);
}

WString DateTime::format_time_seconds() const {
    platform::CivilTime time;
    if (!local_civil(*this, time)) {
        return {};
    }
    const auto shared = platform::LocaleInfo::current();
    const platform::LocaleInfo& locale = *shared;
    return platform::format_picture(locale.time_format, time, locale);
}

WString DateTime::format_date(bool long_form) const {
    return format(long_form, true, true);
}

WString DateTime::format(bool long_form, bool full, bool system) const {
    platform::CivilTime time;
    if (!local_civil(*this, time)) {
        return {};
    }
    const auto shared = platform::LocaleInfo::current();
    const platform::LocaleInfo& locale = *shared;
    WString picture;
    if (system) {
        picture = full ? (long_form ? locale.long_date : locale.short_date) : locale.year_month;
    } else {
        picture = full ? date_picture_for(locale, long_form) : (long_form ? u"MMMM" : u"MMM");
    }
    WString text = platform::format_picture(picture, time, locale);
    // Text longer than format_limit is dropped entirely rather than cut.
    return text.size() <= format_limit ? text : WString();
}

WString DateTime::format_day() const {
    if (ticks_ < 0) {
        return {};
    }
    WString text;
    // std::to_string gives ASCII digits, each widened to one code unit; day 7 gives "7".
    for (const char c : std::to_string(to_system_time().day)) {
        text += static_cast<WChar>(c);
    }
    return text;
}

WString DateTime::format_day_month(bool long_form) const {
    return format(long_form, true, false);
}

DateTime DateTime::from_unix_utc(int64_t seconds, int64_t nanoseconds) {
    // Nanoseconds may be negative or past a second, and floor division moves their whole seconds
    // over: 10 s and -1 ns become 9 s and 999,999,999 ns, that is 9,999,999 sub-ticks after
    // dividing by 100.
    seconds =
        std::clamp(seconds, -seconds_limit, seconds_limit) + floor_div(nanoseconds, 1'000'000'000);
    const int64_t sub_ticks = floor_mod(nanoseconds, 1'000'000'000) / 100;
    return DateTime(ticks_from_unix(platform::local_from_utc(seconds), sub_ticks));
}

UnixTime DateTime::to_unix_utc() const {
    // Floor division keeps sub_ticks in 0 to 9,999,999 even for negative ticks: tick -1 gives the
    // second just before 1601-01-01 plus 9,999,999 sub-ticks, 999,999,900 ns.
    const int64_t local = floor_div(ticks_, ticks_per_second) - unix_epoch_seconds;
    const int64_t sub_ticks = floor_mod(ticks_, ticks_per_second);
    return {platform::utc_from_local(local), static_cast<int32_t>(sub_ticks * 100)};
}

DateTime DateTime::from_file_time_utc(int64_t utc_ticks) {
    // The UTC ticks are split into Unix seconds and sub-ticks, the seconds shifted to local time
    // and the ticks rebuilt, so the sub-second part passes through unchanged.
    const int64_t utc = floor_div(utc_ticks, ticks_per_second) - unix_epoch_seconds;
    const int64_t sub_ticks = floor_mod(utc_ticks, ticks_per_second);
    return DateTime(ticks_from_unix(platform::local_from_utc(utc), sub_ticks));
}

int64_t DateTime::to_file_time_utc() const {
    const int64_t local = floor_div(ticks_, ticks_per_second) - unix_epoch_seconds;
    const int64_t sub_ticks = floor_mod(ticks_, ticks_per_second);
    // The same rebuild in the other direction; ticks_from_unix pins results beyond the tick range.
    return ticks_from_unix(platform::utc_from_local(local), sub_ticks);
}

WString date_picture(bool long_form) {
    return date_picture_for(*platform::LocaleInfo::current(), long_form);
}

int time_zone_bias() {
    const platform::TimeZoneInformation info = platform::time_zone_information(unix_now().seconds);
    // Example: a bias of -60 with a daylight_bias of -60 in the daylight state gives -120; an
    // unknown state leaves the base bias alone.
    switch (info.state) {
        case platform::TimeZoneState::standard:
            return info.bias + info.standard_bias;
        case platform::TimeZoneState::daylight:
            return info.bias + info.daylight_bias;
        case platform::TimeZoneState::unknown:
            break;
    }
    return info.bias;
}

}  // namespace foundation
