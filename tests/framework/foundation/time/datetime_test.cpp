/*
 * Checks DateTime, a count of 100-nanosecond ticks from the start of 1601. The tests cover its
 * conversions to system-time records, broken-down fields, Unix times and file times, and its
 * locale-driven formatting. Each locale or time-zone case writes device.conf into a temporary
 * device and reloads it, so the profile in place when a call runs decides its output. unix_utc
 * computes expected Unix seconds with the C library, and cases that need a zone database are
 * skipped when it is missing.
 */
#include "framework/foundation/time/DateTime.h"

#include <gtest/gtest.h>

#include <time.h>
#include <chrono>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/platform/device/Device.h"
#include "tests/support/TempDevice.h"

namespace foundation {

namespace {

// This is 1970-01-01 on the tick scale: 369 years of 100 ns ticks counted from 1601.
constexpr int64_t unix_epoch_ticks = 116'444'736'000'000'000;

void write_profile(const TempDevice& device, const std::string& text) {
    // The file is rewritten whole on each call, so no setting carries over from one case to the
    // next.
    std::ofstream(device.root() / "device.conf") << text;
    // Reloading makes the new profile take effect before the next formatting or zone call.
    platform::Device::current().reload_config();
}

DateTime at(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
            double seconds = 0) {
    // Time parts default to 0, so at(y, m, d) means midnight of that day.
    return DateTime::from_fields({year, month, day, hour, minute, seconds});
}

// Unix seconds of a UTC wall time, counted independently of the code under test.
int64_t unix_utc(int year, int month, int day, int hour, int minute = 0) {
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    // timegm reads the fields as UTC, so the result does not depend on the process's time zone.
    return timegm(&fields);
}

}  // namespace

// Failures show the tick count rather than the object's bytes.
void PrintTo(DateTime value, std::ostream* out) {
    *out << "DateTime(" << value.ticks() << ")";
}

namespace {

bool have_zone_database() {
    // The presence of this one zone file is taken to mean the whole database is installed.
    return std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin");
}

}  // namespace

TEST(DateTime, SystemTimeRoundTripsAndKnownValues) {
    struct Case {
        const char* name;
        SystemTime record;
        int64_t ticks;
    };
    // Records list year, month, day of week, day, hour, minute, second and milliseconds. 7 ms
    // becomes 70,000 ticks, and the last millisecond of year 30827 lies just under INT64_MAX.
    const Case cases[] = {
        {"start of the scale", {1601, 1, 1, 1, 0, 0, 0, 0}, 0},
        {"Unix epoch", {1970, 1, 4, 1, 0, 0, 0, 0}, unix_epoch_ticks},
        {"milliseconds", {1970, 1, 4, 1, 0, 0, 0, 7}, unix_epoch_ticks + 70'000},
        {"leap day", {2000, 2, 2, 29, 0, 0, 0, 0}, 125'962'560'000'000'000},
        {"last representable record",
         {30827, 12, 5, 31, 23, 59, 59, 999},
         9'223'149'887'999'990'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::from_system_time(c.record).ticks(), c.ticks) << c.name;
        // The trip back also fills in the day of the week, which must match the record.
        const SystemTime back = DateTime(c.ticks).to_system_time();
        EXPECT_EQ(back.year, c.record.year) << c.name;
        EXPECT_EQ(back.month, c.record.month) << c.name;
        EXPECT_EQ(back.day_of_week, c.record.day_of_week) << c.name;
        EXPECT_EQ(back.day, c.record.day) << c.name;
        EXPECT_EQ(back.hour, c.record.hour) << c.name;
        EXPECT_EQ(back.minute, c.record.minute) << c.name;
        EXPECT_EQ(back.second, c.record.second) << c.name;
        EXPECT_EQ(back.milliseconds, c.record.milliseconds) << c.name;
    }
}

TEST(DateTime, RecordsThePlatformCannotConvertGiveZero) {
    struct Case {
        const char* name;
        SystemTime record;
    };
    const Case cases[] = {
        {"all zero", {}},
        {"year 1600", {1600, 12, 0, 31, 0, 0, 0, 0}},
        {"year 30828", {30828, 1, 0, 1, 0, 0, 0, 0}},
        {"month 13", {2001, 13, 0, 1, 0, 0, 0, 0}},
        {"day 0", {2001, 1, 0, 0, 0, 0, 0, 0}},
        {"29 February of a common year", {2001, 2, 0, 29, 0, 0, 0, 0}},
        {"31 April", {2001, 4, 0, 31, 0, 0, 0, 0}},
        {"hour 24", {2001, 1, 0, 1, 24, 0, 0, 0}},
        {"minute 60", {2001, 1, 0, 1, 0, 60, 0, 0}},
        {"second 60", {2001, 1, 0, 1, 0, 0, 60, 0}},
        {"millisecond 1000", {2001, 1, 0, 1, 0, 0, 0, 1000}},
    };
    for (const Case& c : cases) {
        // Every invalid record converts to tick 0, the same value as the start of 1601, so 0
        // cannot tell a failure apart from that instant.
        EXPECT_EQ(DateTime::from_system_time(c.record).ticks(), 0) << c.name;
    }
    // The day of the week is not checked: a wrong one still converts.
    EXPECT_EQ(DateTime::from_system_time({1970, 1, 6, 1, 0, 0, 0, 0}).ticks(), unix_epoch_ticks);
}

TEST(DateTime, FieldsKeepTheFractionOfASecond) {
    const DateTime value = at(2001, 1, 1, 10, 30, 15.5);
    const DateTimeFields fields = value.to_fields();
    EXPECT_EQ(fields.year, 2001);
    EXPECT_EQ(fields.month, 1);
    EXPECT_EQ(fields.day, 1);
    EXPECT_EQ(fields.hour, 10);
    EXPECT_EQ(fields.minute, 30);
    // Seconds carry their fraction as a double, so 15.5 comes back exactly.
    EXPECT_EQ(fields.seconds, 15.5);
    EXPECT_EQ(DateTime::from_fields(fields), value);

    // Every tick survives the trip through the double.
    for (const int64_t tick : {1, 1234567, 599'999'999}) {
        // 155,000,000 ticks are 15.5 s, so exact runs from 10:30:00 up to 599,999,999 ticks later,
        // just under a minute. Each of these ticks must survive the double.
        const DateTime exact(value.ticks() - 155'000'000 + tick);
        EXPECT_EQ(DateTime::from_fields(exact.to_fields()), exact) << tick;
    }
}

TEST(DateTime, FieldsOutOfRangeLeaveOnlyTheSeconds) {
    struct Case {
        const char* name;
        DateTimeFields fields;
        int64_t ticks;
    };
    const Case cases[] = {
        {"month 13", {2001, 13, 1, 0, 0, 2.0}, 20'000'000},
        {"hour 24", {2001, 1, 1, 24, 0, 0.5}, 5'000'000},
        {"year too large for the record", {67137, 1, 1, 0, 0, 0}, 0},
        {"negative day", {2001, 1, -1, 0, 0, 0}, 0},
        {"seconds past the minute run on", {1601, 1, 1, 0, 0, 90}, 900'000'000},
    };
    for (const Case& c : cases) {
        // When the date part cannot be converted, it counts as 0 and only the seconds are added.
        // 2.0 s gives 20,000,000 ticks, and 90 s runs past the minute to 900,000,000.
        EXPECT_EQ(DateTime::from_fields(c.fields).ticks(), c.ticks) << c.name;
    }
}

TEST(DateTime, NegativeValuesHaveNoRecord) {
    const DateTime negative(-1);
    // Negative ticks fall before 1601 and have no record, so the record comes back all zero.
    const SystemTime record = negative.to_system_time();
    EXPECT_EQ(record.year, 0);
    EXPECT_EQ(record.month, 0);
    // The seconds field still carries the value without a record: -1 tick is -1e-7 s.
    EXPECT_EQ(negative.to_fields().seconds, -1e-7);
    // With no record, every formatter returns empty text.
    EXPECT_EQ(negative.format_date(true), u"");
    EXPECT_EQ(negative.format_time(), u"");
    EXPECT_EQ(negative.format_day(), u"");
}

TEST(DateTime, CompareAndMinutesBetween) {
    const int64_t minute = DateTime::ticks_per_minute;
    // 5,000 years is about 2,628,000,000 minutes, past INT_MAX, so minutes_between must clamp.
    const int64_t five_thousand_years = 5000 * int64_t{365} * DateTime::ticks_per_day;
    struct Case {
        const char* name;
        int64_t a;
        int64_t b;
        int compare;
        int minutes;
    };
    const Case cases[] = {
        {"equal", 42, 42, 0, 0},
        {"59.9 minutes later", minute * 599 / 10, 0, 1, 59},
        {"59.9 minutes earlier", 0, minute * 599 / 10, -1, -59},
        {"one tick short of a minute", minute - 1, 0, 1, 0},
        {"exactly one minute", minute, 0, 1, 1},
        {"5,000 years", five_thousand_years, 0, 1, INT_MAX},
        {"5,000 years back", 0, five_thousand_years, -1, INT_MIN},
        {"whole range", INT64_MAX, INT64_MIN, 1, INT_MAX},
        {"whole range back", INT64_MIN, INT64_MAX, -1, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::compare(DateTime(c.a), DateTime(c.b)), c.compare) << c.name;
        // Minutes truncate toward zero, so 59.9 minutes gives 59 in either direction and one tick
        // short of a minute gives 0. The difference between INT64_MAX and INT64_MIN does not fit
        // in 64 bits, yet it must still clamp to the int limits.
        EXPECT_EQ(DateTime::minutes_between(DateTime(c.a), DateTime(c.b)), c.minutes) << c.name;
    }
}

TEST(DateTime, DatePictureFollowsTheShortDateOrder) {
    TempDevice device;
    struct Case {
        const char* name;
        const char* profile;
        const char16_t* picture;
        const char16_t* long_picture;
    };
    // Only whether the day or the month comes first in the short date matters. The separator and
    // the year are dropped, and when no order can be told, day first is used, as the last three
    // cases show.
    constexpr Case cases[] = {
        {"German 22.11.2000", "locale = de-DE\n", u"dd.MM", u"dd MMMM"},
        {"US 11/22/2000", "locale = en-US\n", u"MM.dd", u"MMMM dd"},
        {"Japanese 2000/11/22", "locale = ja-JP\n", u"MM.dd", u"MMMM dd"},
        {"British 22/11/2000", "locale = en-GB\n", u"dd.MM", u"dd MMMM"},
        {"Russian 22.11.2000", "locale = ru-RU\n", u"dd.MM", u"dd MMMM"},
        {"year, day, month", "short_date = yyyy-dd-MM\n", u"dd.MM", u"dd MMMM"},
        {"neither found", "short_date = yyyy\n", u"dd.MM", u"dd MMMM"},
        {"month name only", "short_date = MMM d yyyy\n", u"dd.MM", u"dd MMMM"},
    };
    for (const Case& c : cases) {
        write_profile(device, c.profile);
        // false gives the numeric picture, and true gives the one with the full month name.
        EXPECT_EQ(date_picture(false), c.picture) << c.name;
        EXPECT_EQ(date_picture(true), c.long_picture) << c.name;
    }
}

TEST(DateTime, FormatDayHasNoLeadingZero) {
    // Day 5 prints as "5", not "05".
    EXPECT_EQ(at(2000, 11, 5).format_day(), u"5");
    EXPECT_EQ(at(2000, 11, 25, 23, 59).format_day(), u"25");
}

TEST(DateTime, FormatTableOfSystemAndFull) {
    TempDevice device;
    // Sunday 5 November 2000, 14:05:09.
    const DateTime value = at(2000, 11, 5, 14, 5, 9);
    struct Case {
        const char* name;
        const char* locale;
        bool long_form;
        bool full;
        bool system;
        const char16_t* want;
    };
    constexpr Case cases[] = {
        {"US long date", "en-US", true, true, true, u"Sunday, November 05, 2000"},
        {"US short date", "en-US", false, true, true, u"11/5/2000"},
        {"US year and month", "en-US", true, false, true, u"November, 2000"},
        {"US year and month, short", "en-US", false, false, true, u"November, 2000"},
        {"US day and month, long", "en-US", true, true, false, u"November 05"},
        {"US day and month", "en-US", false, true, false, u"11.05"},
        {"US month name", "en-US", true, false, false, u"November"},
        {"US abbreviated month name", "en-US", false, false, false, u"Nov"},
        {"German long date", "de-DE", true, true, true, u"Sonntag, 5. November 2000"},
        {"German short date", "de-DE", false, true, true, u"05.11.2000"},
        {"German year and month", "de-DE", false, false, true, u"November 2000"},
        {"German day and month, long", "de-DE", true, true, false, u"05 November"},
        {"German day and month", "de-DE", false, true, false, u"05.11"},
        {"German abbreviated month name", "de-DE", false, false, false, u"Nov"},
        {"French abbreviated month name", "fr-FR", false, false, false, u"nov."},
    };
    for (const Case& c : cases) {
        write_profile(device, std::string("locale = ") + c.locale + "\n");
        // long_form chooses long over short and full adds the day. system uses the locale's own
        // picture, while without it the fixed date_picture order applies, or just the month name
        // when full is off.
        EXPECT_EQ(value.format(c.long_form, c.full, c.system), c.want) << c.name;
    }
    write_profile(device, "locale = de-DE\n");
    EXPECT_EQ(value.format_date(true), u"Sonntag, 5. November 2000");
    EXPECT_EQ(value.format_date(false), u"05.11.2000");
    EXPECT_EQ(value.format_day_month(true), u"05 November");
    EXPECT_EQ(value.format_day_month(false), u"05.11");
}

TEST(DateTime, FormatRefusesTextOver128Units) {
    TempDevice device;
    const DateTime value = at(2000, 11, 5);
    write_profile(device, "long_date = '" + std::string(128, 'x') + "'\n");
    // Exactly 128 units is still accepted. One more makes the whole result empty rather than cut
    // short.
    EXPECT_EQ(value.format_date(true).size(), 128u);
    write_profile(device, "long_date = '" + std::string(129, 'x') + "'\n");
    EXPECT_EQ(value.format_date(true), u"");
}

TEST(DateTime, TimeWithAndWithoutSeconds) {
    TempDevice device;
    struct Case {
        const char* name;
        const char* profile;
        DateTime value;
        const char16_t* without_seconds;
        const char16_t* with_seconds;
    };
    const Case cases[] = {
        {"US afternoon", "locale = en-US\n", at(2000, 11, 5, 14, 5, 9), u"2:05 PM", u"2:05:09 PM"},
        {"US after midnight", "locale = en-US\n", at(2000, 11, 5, 0, 30), u"12:30 AM",
         u"12:30:00 AM"},
        {"German", "locale = de-DE\n", at(2000, 11, 5, 14, 5, 9), u"14:05", u"14:05:09"},
        {"Japanese morning", "locale = ja-JP\n", at(2000, 11, 5, 9, 5, 9), u"9:05", u"9:05:09"},
        {"Russian morning", "locale = ru-RU\n", at(2000, 11, 5, 9, 5, 9), u"09:05", u"09:05:09"},
        {"pinned picture", "time_format = tt hh.mm.ss\n", at(2000, 11, 5, 21, 5, 9), u"PM 09.05",
         u"PM 09.05.09"},
    };
    for (const Case& c : cases) {
        write_profile(device, c.profile);
        EXPECT_EQ(c.value.format_time(), c.without_seconds) << c.name;
        EXPECT_EQ(c.value.format_time_seconds(), c.with_seconds) << c.name;
    }
}

TEST(DateTime, UtcConversionsInUtc) {
    TempDevice device;
    write_profile(device, "time_zone = UTC\n");
    // In UTC, local time equals UTC, so Unix 0 is exactly the epoch tick.
    EXPECT_EQ(DateTime::from_unix_utc(0).ticks(), unix_epoch_ticks);
    // 123,456,789 ns is 1,234,567 ticks once the last two digits are truncated, so one second plus
    // that fraction gives 11,234,567.
    EXPECT_EQ(DateTime::from_unix_utc(1, 123'456'789).ticks(), unix_epoch_ticks + 11'234'567);
    // A negative nanosecond count is subtracted: 10 s less 1 ns is 99,999,999.99 ticks, which
    // truncates to 99,999,999.
    EXPECT_EQ(DateTime::from_unix_utc(10, -1).ticks(), unix_epoch_ticks + 99'999'999);

    // One tick before the epoch gives -1 s plus 999,999,900 ns. The seconds are floored so the
    // nanoseconds stay non-negative.
    const UnixTime back = DateTime(unix_epoch_ticks - 1).to_unix_utc();
    EXPECT_EQ(back.seconds, -1);
    EXPECT_EQ(back.nanoseconds, 999'999'900);

    // File times use the same tick scale, so in UTC they pass through unchanged.
    EXPECT_EQ(DateTime::from_file_time_utc(12345).ticks(), 12345);
    EXPECT_EQ(DateTime(12345).to_file_time_utc(), 12345);
    // Extreme Unix second counts saturate at the int64 limits.
    EXPECT_EQ(DateTime::from_unix_utc(INT64_MAX).ticks(), INT64_MAX);
    EXPECT_EQ(DateTime::from_unix_utc(INT64_MIN).ticks(), INT64_MIN);
}

TEST(DateTime, UtcConversionsAcrossTheBerlinChanges) {
    if (!have_zone_database()) {
        GTEST_SKIP() << "the zone database is not installed";
    }
    TempDevice device;
    write_profile(device, "time_zone = Europe/Berlin\n");
    struct Case {
        const char* name;
        int64_t utc;
        DateTime local;
    };
    const Case cases[] = {
        {"winter", unix_utc(2021, 1, 15, 12), at(2021, 1, 15, 13)},
        {"last second of winter", unix_utc(2021, 3, 28, 1) - 1, at(2021, 3, 28, 1, 59, 59)},
        {"first second of summer", unix_utc(2021, 3, 28, 1), at(2021, 3, 28, 3)},
        {"summer", unix_utc(2021, 7, 15, 12), at(2021, 7, 15, 14)},
        {"after the repeated hour", unix_utc(2021, 10, 31, 2), at(2021, 10, 31, 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DateTime::from_unix_utc(c.utc), c.local) << c.name;
        EXPECT_EQ(
            DateTime::from_file_time_utc(unix_epoch_ticks + c.utc * DateTime::ticks_per_second),
            c.local)
            << c.name;
        // Converting back to UTC must give the same seconds, which checks each case in the reverse
        // direction.
        EXPECT_EQ(c.local.to_unix_utc().seconds, c.utc) << c.name;
    }
    // 02:30 on the autumn night happens twice; the earlier instant is taken.
    EXPECT_EQ(at(2021, 10, 31, 2, 30).to_unix_utc().seconds, unix_utc(2021, 10, 31, 0, 30));
}

TEST(DateTime, TimeZoneBiasByTheZonesState) {
    TempDevice device;
    struct Case {
        const char* name;
        const char* zone;
        int bias;
    };
    // The bias is the number of minutes to add to local time to get UTC: positive west of UTC,
    // negative east of it. A zone that is always in daylight time reports 5 h less 1 h, which is
    // 240.
    constexpr Case cases[] = {
        {"UTC", "UTC", 0},
        {"east, no daylight rule", "<+0530>-5:30", -330},
        {"west, no daylight rule", "<-03>3", 180},
        {"always in daylight time", "EST5EDT,0/0,J365/25", 240},
    };
    for (const Case& c : cases) {
        write_profile(device, std::string("time_zone = ") + c.zone + "\n");
        EXPECT_EQ(time_zone_bias(), c.bias) << c.name;
    }
}

TEST(DateTime, NowIsTheDevicesLocalTime) {
    TempDevice device;
    // A fixed zone two hours east of UTC, so local time runs 2 h ahead of Unix seconds.
    write_profile(device, "time_zone = <+02>-2\n");
    // time() reads the coarse clock, which may lag the precise one that now()
    // reads by a tick; the system clock is the precise one.
    const auto seconds = [] {
        return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    };
    const int64_t before = seconds();
    const DateTime now = DateTime::now();
    const int64_t after = seconds();
    // from_unix_utc returns local time in the same zone as now, so both bounds compare like with
    // like.
    EXPECT_GE(now, DateTime::from_unix_utc(before));
    EXPECT_LT(now, DateTime::from_unix_utc(after + 1));
    EXPECT_EQ(DateTime::from_unix_utc(before).to_unix_utc().seconds, before);
    // With the zone two hours ahead, Unix 0 converts to the epoch tick plus two hours.
    EXPECT_EQ(DateTime::from_unix_utc(0).ticks(), unix_epoch_ticks + 2 * DateTime::ticks_per_hour);
}

}  // namespace foundation
