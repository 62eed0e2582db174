/*
 * Checks the calendar arithmetic the locale code builds on. It covers conversion between a
 * Gregorian date and a signed count of days from 1 January 1970, the weekday of such a count,
 * month lengths, and splitting seconds into date and time. It also checks that every field of a
 * time is validated. Known dates pin exact values at both ends of the range and across year 0, and
 * a four-hundred-year sweep checks that each day converts both ways.
 */
#include "framework/platform/locale/CivilTime.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CivilTime, DayCountsOfKnownDates) {
    struct Case {
        const char* name;
        int64_t year;
        int month;
        int day;
        int64_t days;
        int weekday;
    };
    // Weekdays count from 0 for Sunday, so 1 January 1970, a Thursday, is 4. Day counts are signed
    // distances from that date, so earlier dates are negative, down to -719529 for the last day of
    // year -1.
    constexpr Case cases[] = {
        {"Unix epoch", 1970, 1, 1, 0, 4},
        {"file time epoch", 1601, 1, 1, -134774, 1},
        {"leap day of a 400-year leap", 2000, 2, 29, 11016, 2},
        {"day after it", 2000, 3, 1, 11017, 3},
        {"year 0 March", 0, 3, 1, -719468, 3},
        {"before year 0", -1, 12, 31, -719529, 5},
        {"last day of the file time range", 30827, 12, 31, 10540167, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(days_from_civil(c.year, c.month, c.day), c.days) << c.name;
        const CivilTime back = civil_from_days(c.days);
        EXPECT_EQ(back.year, c.year) << c.name;
        EXPECT_EQ(back.month, c.month) << c.name;
        EXPECT_EQ(back.day, c.day) << c.name;
        EXPECT_EQ(day_of_week(c.days), c.weekday) << c.name;
    }
}

TEST(CivilTime, EveryDayOfFourCenturiesRoundTrips) {
    // The counter starts from the converter and then steps once per day, so any gap or overlap
    // between consecutive dates shows as a mismatch. Four hundred years is a full Gregorian cycle
    // and takes in 1900 and 2100, which have no leap day, and 2000, which does.
    int64_t days = days_from_civil(1800, 1, 1);
    for (int64_t year = 1800; year < 2200; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= days_in_month(year, month); ++day, ++days) {
                ASSERT_EQ(days_from_civil(year, month, day), days) << year << "-" << month;
                const CivilTime back = civil_from_days(days);
                ASSERT_TRUE(back.year == year && back.month == month && back.day == day) << days;
            }
        }
    }
}

TEST(CivilTime, LeapYearsFollowTheGregorianRule) {
    EXPECT_EQ(days_in_month(1900, 2), 28);
    EXPECT_EQ(days_in_month(2000, 2), 29);
    EXPECT_EQ(days_in_month(2004, 2), 29);
    EXPECT_EQ(days_in_month(2100, 2), 28);
    EXPECT_EQ(days_in_month(2001, 4), 30);
    // A month outside 1..12 yields 0 days rather than a failure.
    EXPECT_EQ(days_in_month(2001, 13), 0);
}

TEST(CivilTime, SecondsBeforeTheEpochRoundDown) {
    const CivilTime time = civil_from_seconds(-1);
    EXPECT_EQ(time.year, 1969);
    EXPECT_EQ(time.month, 12);
    EXPECT_EQ(time.day, 31);
    EXPECT_EQ(time.hour, 23);
    EXPECT_EQ(time.minute, 59);
    EXPECT_EQ(time.second, 59);
    EXPECT_EQ(seconds_from_civil(time), -1);
    // These round toward negative infinity, unlike the built-in / and %, which truncate: -7 / 2 is
    // -3 with remainder -1 there but -4 with remainder 1 here. The same rounding is why second -1
    // falls on 23:59:59 of the day before.
    EXPECT_EQ(floor_div(-7, 2), -4);
    EXPECT_EQ(floor_mod(-7, 2), 1);
}

TEST(CivilTime, ValidityChecksEveryField) {
    struct Case {
        const char* name;
        CivilTime time;
        bool valid;
    };
    const Case cases[] = {
        {"ordinary", {2001, 1, 1, 10, 30, 15}, true},
        {"leap day", {2000, 2, 29, 0, 0, 0}, true},
        {"no leap day", {2001, 2, 29, 0, 0, 0}, false},
        {"month 0", {2001, 0, 1, 0, 0, 0}, false},
        {"month 13", {2001, 13, 1, 0, 0, 0}, false},
        {"hour 24", {2001, 1, 1, 24, 0, 0}, false},
        {"minute 60", {2001, 1, 1, 0, 60, 0}, false},
        {"second 60", {2001, 1, 1, 0, 0, 60}, false},
        {"negative second", {2001, 1, 1, 0, 0, -1}, false},
    };
    for (const Case& c : cases) {
        // Hours run 0..23 and minutes and seconds 0..59, so there is no leap second; the day must
        // exist in that month of that year.
        EXPECT_EQ(is_valid_civil(c.time), c.valid) << c.name;
    }
}
