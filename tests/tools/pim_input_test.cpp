/*
 * Checks the device tool's parsers for PIM input and the appointment fields it builds from a
 * request. The parsers turn ISO dates into local tick counts, day lists into weekday bit masks,
 * and name=value text into contact property ids. appointment_values turns an AppointmentRequest
 * into id and number pairs, which the tests look up through value_of. The round-trip test feeds
 * those pairs through convert_event_props and next_occurrence_of, then checks that the occurrences
 * walked match the stored count and end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/foundation/pim/CalendarEvent.h"
#include "framework/foundation/pim/Recurrence.h"
#include "framework/foundation/time/DateTime.h"
#include "tools/ostrel-device/AppointmentFields.h"
#include "tools/ostrel-device/PimInput.h"

using namespace foundation;

using platform::PimValue;

namespace {

// A text that fails to parse fails the test but still yields 0, so the caller gets a number and
// goes on.
int64_t at(const char* text) {
    const auto ticks = parse_iso_date_time(text);
    EXPECT_TRUE(ticks) << text;
    return ticks.value_or(0);
}

int64_t value_of(const std::vector<PimValue>& values, uint32_t id) {
    for (const PimValue& value : values) {
        if (value.id == id) {
            return value.number;
        }
    }
    // A missing id fails the test and returns -1, which none of the expected values equal.
    ADD_FAILURE() << std::hex << id << " missing";
    return -1;
}

}  // namespace

TEST(PimInput, DatesReadAsLocalFileTimes) {
    const DateTime day = DateTime::from_fields({2026, 3, 2, 0, 0, 0});
    EXPECT_EQ(parse_iso_date_time("2026-03-02"), day.ticks());
    // 16:05 is 16 * 60 + 5 = 965 minutes after midnight of the same day.
    EXPECT_EQ(parse_iso_date_time("2026-03-02T16:05"),
              day.ticks() + 965 * DateTime::ticks_per_minute);
    EXPECT_EQ(parse_iso_date_time("2026-03-02 16:05:09"),
              day.ticks() + (965 * 60 + 9) * DateTime::ticks_per_second);
    EXPECT_EQ(parse_iso_date_time("2024-02-29"),
              DateTime::from_fields({2024, 2, 29, 0, 0, 0}).ticks());
    // The rejected forms include an unpadded month, 29 February of a non-leap year, the year 1600,
    // hour 24, minute 60, a missing minute, a trailing colon, a zone suffix and a signed year.
    for (const char* bad :
         {"", "2026", "2026-3-02", "2026-02-29", "1600-01-01", "2026-13-01", "2026-03-02T24:00",
          "2026-03-02T10:60", "2026-03-02T10", "2026-03-02T10:00:", "2026-03-02T10:00:00Z",
          "2026-03-02x", "+026-03-02"}) {
        EXPECT_FALSE(parse_iso_date_time(bad)) << bad;
    }
    EXPECT_EQ(format_iso_date_time(at("2026-03-02T16:05:09")), "2026-03-02T16:05:09");
}

TEST(PimInput, DayMasks) {
    struct Case {
        const char* text;
        std::optional<int32_t> mask;
    };
    // Sunday is 1 and each later day doubles it, so mon,thu is 2 + 16 = 0x12 and saturday is 64. A
    // number is taken as a whole mask and must lie from 1 to 127. A repeated day counts once.
    const Case cases[] = {
        {"mon,thu", 0x12}, {"Su", 1},  {"saturday", 64}, {"0x7f", 127},  {"62", 62},
        {"tue,TUE", 4},    {"0", {}},  {"128", {}},      {"t", {}},      {"mon,", {}},
        {"monda", {}},     {"0x", {}}, {"", {}},         {"mo thu", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parse_day_mask(c.text), c.mask) << c.text;
    }
}

TEST(PimInput, FieldNamesAndAssignments) {
    EXPECT_EQ(contact_property_by_name("Mobile"), 0x0096001Fu);
    EXPECT_EQ(contact_property_by_name("mobile"), 0x0096001Fu);
    EXPECT_EQ(contact_property_by_name("home"), 0x0099001Fu);
    EXPECT_EQ(contact_property_by_name("HOMETEL"), 0x0099001Fu);
    EXPECT_EQ(contact_property_by_name("email"), 0x0090001Fu);
    EXPECT_EQ(contact_property_by_name("FileAs"), 0x0080001Fu);
    EXPECT_FALSE(contact_property_by_name("Unknown"));
    EXPECT_EQ(contact_property_name(0x0099001F), "HomeTel");
    // The name ends at the first equals sign, so the value may contain more of them.
    const auto assignment = parse_field_assignment("Email2=a=b@example.com");
    ASSERT_TRUE(assignment);
    EXPECT_EQ(assignment->id, 0x0091001Fu);
    EXPECT_EQ(assignment->value, "a=b@example.com");
    // An empty value is accepted, but a missing equals sign or an empty name is not.
    EXPECT_EQ(parse_field_assignment("first=")->value, "");
    EXPECT_FALSE(parse_field_assignment("first"));
    EXPECT_FALSE(parse_field_assignment("=x"));
}

// Each recurrence type from Monday 2026-03-02 10:00 (an hour long): the
// fields its walk uses, the number of occurrences and the start of the last.
TEST(AppointmentFields, PatternsEndOnTheirLastOccurrence) {
    struct Case {
        const char* name;
        AppointmentRequest request;
        int32_t type, mask, day_of_month, instance, month, count;
        const char* last;
    };
    const int64_t start = at("2026-03-02T10:00");
    const auto req = [start](int32_t type) {
        AppointmentRequest r;
        r.start = start;
        r.recurrence = type;
        return r;
    };
    auto every_third_day = req(0);
    every_third_day.interval = 3;
    every_third_day.occurrences = 4;
    auto mon_thu = req(1);
    mon_thu.days = 0x12;
    mon_thu.occurrences = 4;
    auto fortnightly = mon_thu;
    fortnightly.interval = 2;
    fortnightly.occurrences = 3;
    auto day_31 = req(2);
    day_31.day_of_month = 31;
    day_31.occurrences = 3;
    auto second_tuesday = req(3);
    second_tuesday.instance = 2;
    second_tuesday.days = 0x04;
    second_tuesday.occurrences = 2;
    auto last_friday = req(3);
    // Instance 5 with one day bit selects the last such weekday of the month, as the expected
    // 2026-03-27 shows.
    last_friday.instance = 5;
    last_friday.days = 0x20;
    last_friday.occurrences = 1;
    auto leap_day = req(5);
    leap_day.month = 2;
    leap_day.day_of_month = 29;
    leap_day.occurrences = 2;
    auto december = req(6);
    december.month = 12;
    december.instance = 5;
    december.days = 0x20;
    december.occurrences = 1;
    auto until = req(0);
    until.until = at("2026-03-04");
    auto weekly_default = req(1);
    weekly_default.occurrences = 2;
    // Every third day gives 2, 5, 8 and 11 March; Monday and Thursday gives 2, 5, 9 and 12 March.
    // Day 31 gives 2 March, 31 March, then 30 April, since April is shorter. The weekly default
    // takes mask 0x02 from the Monday start.
    const Case cases[] = {
        {"every third day", every_third_day, 0, 0, 0, 0, 0, 4, "2026-03-11T10:00:00"},
        {"Monday and Thursday", mon_thu, 1, 0x12, 0, 0, 0, 4, "2026-03-12T10:00:00"},
        {"every other week", fortnightly, 1, 0x12, 0, 0, 0, 3, "2026-03-16T10:00:00"},
        // The pattern's start is its first occurrence, as the shell reads it.
        {"day 31", day_31, 2, 0, 31, 0, 0, 3, "2026-04-30T10:00:00"},
        {"second Tuesday", second_tuesday, 3, 0x04, 0, 2, 0, 2, "2026-04-14T10:00:00"},
        {"last Friday", last_friday, 3, 0x20, 0, 5, 0, 1, "2026-03-27T10:00:00"},
        {"29 February", leap_day, 5, 0, 29, 0, 2, 2, "2028-02-29T10:00:00"},
        {"last Friday of December", december, 6, 0x20, 0, 5, 12, 1, "2026-12-25T10:00:00"},
        {"daily until", until, 0, 0, 0, 0, 0, 3, "2026-03-04T10:00:00"},
        {"weekly on the start's day", weekly_default, 1, 0x02, 0, 0, 0, 2, "2026-03-09T10:00:00"},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto values = appointment_values(c.request, error);
        ASSERT_TRUE(values) << c.name << ": " << error;
        // 0x0022000B is 1 for each of these recurring requests; the single appointment below has
        // 0.
        EXPECT_EQ(value_of(*values, 0x0022000B), 1) << c.name;
        EXPECT_EQ(value_of(*values, 0x10300013), c.type) << c.name;
        EXPECT_EQ(value_of(*values, 0x10380013), c.mask) << c.name;
        EXPECT_EQ(value_of(*values, 0x10390013), c.day_of_month) << c.name;
        EXPECT_EQ(value_of(*values, 0x103A0013), c.instance) << c.name;
        EXPECT_EQ(value_of(*values, 0x103C0013), c.month) << c.name;
        EXPECT_EQ(value_of(*values, 0x10360013), c.count) << c.name;
        EXPECT_EQ(value_of(*values, 0x1035000B), 0) << c.name;
        // The last occurrence is compared as text, and 0x10340040 must lie exactly one hour after
        // it, the appointment's length.
        EXPECT_EQ(format_iso_date_time(value_of(*values, 0x10320040)), c.last) << c.name;
        EXPECT_EQ(value_of(*values, 0x10340040) - value_of(*values, 0x10320040),
                  DateTime::ticks_per_hour)
            << c.name;
        // Whatever the pattern, 0x10310040 holds midnight of the start day. For the second Tuesday
        // case that is 2 March, although the first occurrence is 10 March.
        EXPECT_EQ(format_iso_date_time(value_of(*values, 0x10310040)), "2026-03-02T00:00:00")
            << c.name;
    }
}

// What the tool stores, read back as the shell reads it (the store's
// conversion, then the walk to each next occurrence), gives exactly the
// occurrences the tool counted, the last one at the pattern's end. The rows
// marked "was:" are those the tool used to count by rules of its own.
TEST(AppointmentFields, TheShellReadsBackTheOccurrencesStored) {
    struct Case {
        const char* name;
        const char* start;
        AppointmentRequest options;
        std::vector<std::string> starts;  // the days of the occurrences
    };
    // When the start does not fit the pattern, the types differ. Monthly by day keeps the start as
    // its first occurrence, as 20 January before the 15th shows. Weekday and yearly patterns begin
    // at their first matching day, such as 10 March, or 28 February 2027 in a year without 29
    // February.
    const Case cases[] = {
        {"every third day",
         "2026-03-02T10:00",
         {.recurrence = 0, .interval = 3, .occurrences = 4},
         {"2026-03-02", "2026-03-05", "2026-03-08", "2026-03-11"}},
        {"daily on Tuesday and Thursday",
         "2026-03-02T10:00",
         {.recurrence = 0, .days = 0x14, .occurrences = 3},
         {"2026-03-03", "2026-03-05", "2026-03-10"}},
        {"daily until",
         "2026-03-02T10:00",
         {.recurrence = 0, .until = at("2026-03-04")},
         {"2026-03-02", "2026-03-03", "2026-03-04"}},
        {"every other week on Monday and Thursday",
         "2026-03-02T10:00",
         {.recurrence = 1, .interval = 2, .days = 0x12, .occurrences = 3},
         {"2026-03-02", "2026-03-05", "2026-03-16"}},
        // was: the start was no occurrence unless it fell on the day of month.
        {"monthly on the 31st from the 2nd",
         "2026-03-02T10:00",
         {.recurrence = 2, .day_of_month = 31, .occurrences = 3},
         {"2026-03-02", "2026-03-31", "2026-04-30"}},
        {"monthly on the 15th from the 20th",
         "2026-01-20T10:00",
         {.recurrence = 2, .day_of_month = 15, .occurrences = 3},
         {"2026-01-20", "2026-02-15", "2026-03-15"}},
        // was: February 28 2100 counted, which the shell never reaches.
        {"monthly on the 29th across 2100",
         "2100-01-29T10:00",
         {.recurrence = 2, .day_of_month = 29, .occurrences = 2},
         {"2100-01-29", "2100-03-01"}},
        {"every 3 months on the 10th",
         "2025-11-10T10:00",
         {.recurrence = 2, .interval = 3, .day_of_month = 10, .occurrences = 3},
         {"2025-11-10", "2026-02-10", "2026-05-10"}},
        {"second Tuesday",
         "2026-03-02T10:00",
         {.recurrence = 3, .days = 0x04, .instance = 2, .occurrences = 2},
         {"2026-03-10", "2026-04-14"}},
        {"last Friday every other month",
         "2026-03-02T10:00",
         {.recurrence = 3, .interval = 2, .days = 0x20, .instance = 5, .occurrences = 2},
         {"2026-03-27", "2026-05-29"}},
        {"yearly on February 29",
         "2026-03-02T10:00",
         {.recurrence = 5, .day_of_month = 29, .month = 2, .occurrences = 3},
         {"2027-02-28", "2028-02-29", "2029-02-28"}},
        // was: February 28 2100 counted.
        {"yearly on February 29 across 2100",
         "2099-03-01T10:00",
         {.recurrence = 5, .day_of_month = 29, .month = 2, .occurrences = 2},
         {"2101-02-28", "2102-02-28"}},
        {"last Friday of December",
         "2026-03-02T10:00",
         {.recurrence = 6, .days = 0x20, .instance = 5, .month = 12, .occurrences = 2},
         {"2026-12-25", "2027-12-31"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AppointmentRequest request = c.options;
        request.start = at(c.start);
        std::string error;
        const auto values = appointment_values(request, error);
        ASSERT_TRUE(values) << error;
        CalendarEvent event;
        convert_event_props(*values, event);
        std::vector<std::string> read;
        // Starting the walk a day early lets the start itself come back as the first occurrence.
        DateTime now(request.start - DateTime::ticks_per_day);
        // The walk ends when next_occurrence_of returns a default DateTime, and each step
        // continues from the second value it returned.
        for (auto next = next_occurrence_of(event, now); next.first != DateTime();
             next = next_occurrence_of(event, now)) {
            // This bound stops a pattern that never ends; it fails once one more entry than
            // expected has been read.
            ASSERT_LT(read.size(), c.starts.size() + 1) << "more than were stored";
            read.push_back(format_iso_date_time(next.first.ticks()).substr(0, 10));
            EXPECT_EQ(format_iso_date_time(next.first.ticks()).substr(10), "T10:00:00");
            now = next.second;
        }
        EXPECT_EQ(read, c.starts);
        // The stored count must equal the occurrences walked, including across February 2100,
        // where the monthly walk lands on 1 March instead of the 29th.
        EXPECT_EQ(value_of(*values, 0x10360013), static_cast<int64_t>(c.starts.size()));
        EXPECT_EQ(format_iso_date_time(event.pattern_end_date.ticks()),
                  c.starts.back() + "T10:00:00");
    }
}

TEST(AppointmentFields, SingleAndOpenEnded) {
    AppointmentRequest single;
    single.start = at("2026-03-02T10:00");
    single.end = at("2026-03-02T10:45");
    std::string error;
    const auto values = appointment_values(single, error);
    ASSERT_TRUE(values);
    // Without recurrence this field is 0, and the 45 minutes from start to end are stored as 45.
    EXPECT_EQ(value_of(*values, 0x0022000B), 0);
    EXPECT_EQ(value_of(*values, 0x10400013), 45);
    for (const PimValue& value : *values) {
        const uint32_t high = value.id >> 16;
        // No id whose upper 16 bits lie from 0x1030 to 0x103C may appear for a single appointment.
        EXPECT_FALSE(high >= 0x1030 && high <= 0x103C) << "no pattern field for a single one";
    }
    AppointmentRequest open = single;
    open.recurrence = 0;
    const auto daily = appointment_values(open, error);
    ASSERT_TRUE(daily);
    // A daily pattern with neither a count nor an end date stores 1 in 0x1035000B and a count of
    // 0.
    EXPECT_EQ(value_of(*daily, 0x1035000B), 1);
    EXPECT_EQ(value_of(*daily, 0x10360013), 0);
    EXPECT_EQ(value_of(*daily, 0x10370013), 1);
    AppointmentRequest all_day;
    all_day.start = at("2026-03-02T10:00");
    all_day.all_day = true;
    const auto whole_day = appointment_values(all_day, error);
    ASSERT_TRUE(whole_day);
    // An all-day request moves to midnight of its day and lasts 24 * 60 = 1440 minutes, although
    // it started at 10:00 and had no end.
    EXPECT_EQ(format_iso_date_time(value_of(*whole_day, 0x10420040)), "2026-03-02T00:00:00");
    EXPECT_EQ(value_of(*whole_day, 0x10400013), 24 * 60);
}
