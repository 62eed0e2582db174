/*
 * Tests the time zone model. PosixTimeZoneRule parses TZ-style rule strings and finds the offset
 * in force at a UTC instant. TimeZone combines a compiled zone file's list of changes with its
 * closing rule, which takes over after the last listed change. TzifBuilder writes small zone files
 * byte by byte, so the reader is tested on exact input, including damaged and truncated files.
 * Later tests map wall times back to instants, report the standard and daylight offsets around an
 * instant, and resolve zone names inside the folder named by TZDIR.
 */
#include "framework/platform/locale/TimeZone.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/platform/locale/CivilTime.h"
#include "framework/platform/locale/PosixTimeZoneRule.h"

using namespace platform;

namespace {

int64_t utc_time(int64_t year, int month, int day, int hour, int minute = 0, int second = 0) {
    return seconds_from_civil({year, month, day, hour, minute, second});
}

// Writes zone files of the compiled format for the tests.
struct TzifBuilder {
    // One local time type: seconds east of UTC and whether it is daylight time.
    struct Type {
        int32_t offset;
        bool daylight;
    };
    // Written as the fifth header byte. 0 makes a version 1 file, which has only the block with
    // 4-byte times and no rule.
    char version = '2';
    std::vector<int64_t> times;
    // Each entry indexes types and gives the type that starts at the matching entry of times.
    std::vector<uint8_t> indices;
    std::vector<Type> types = {{3600, false}};
    // POSIX rule text written between two line breaks after the 8-byte block; it covers instants
    // after the last listed change.
    std::string footer;

    // A version 2 file has a first block with 4-byte times, then the same data again with 8-byte
    // times, then the rule.
    std::string build() const {
        std::string out = block(4);
        if (version != 0) {
            out += block(8) + "\n" + footer + "\n";
        }
        return out;
    }

private:
    // Writes the low size bytes of value, most significant first, as the format stores numbers;
    // negative values go out as their two's-complement bits.
    static void put(std::string& out, int64_t value, int size) {
        for (int shift = (size - 1) * 8; shift >= 0; shift -= 8) {
            out += static_cast<char>((static_cast<uint64_t>(value) >> shift) & 0xFF);
        }
    }
    // The header is the magic, the version, 15 reserved zero bytes and six 4-byte counts. In order
    // these count UT/local indicators, standard/wall indicators, leap seconds, changes, types, and
    // bytes of abbreviation text. Each type is a 4-byte offset, a daylight byte and abbreviation
    // index 0, and the single byte of abbreviation text is a NUL.
    std::string block(int time_size) const {
        std::string out = "TZif";
        out += version;
        out.append(15, '\0');
        for (const int64_t count :
             {0, 0, 0, static_cast<int>(times.size()), static_cast<int>(types.size()), 1}) {
            put(out, count, 4);
        }
        for (const int64_t time : times) {
            put(out, time, time_size);
        }
        for (const uint8_t index : indices) {
            out += static_cast<char>(index);
        }
        for (const Type& type : types) {
            put(out, type.offset, 4);
            out += static_cast<char>(type.daylight);
            out += '\0';
        }
        out += '\0';
        return out;
    }
};

// A zone like central Europe: standard +1, summer +2 from two listed changes
// in 2020, then the rule.
TzifBuilder central_european() {
    TzifBuilder zone;
    // Type 0 is standard time at +1 and type 1 is daylight time at +2. The first change switches
    // to type 1 and the second switches back to type 0.
    zone.types = {{3600, false}, {7200, true}};
    // Both changes fall at 01:00 UTC, on 29 March and 25 October 2020.
    zone.times = {utc_time(2020, 3, 29, 1), utc_time(2020, 10, 25, 1)};
    zone.indices = {1, 0};
    zone.footer = "CET-1CEST,M3.5.0,M10.5.0/3";
    return zone;
}

}  // namespace

TEST(PosixTimeZoneRule, ParsesTheGrammarAndRefusesAnythingElse) {
    struct Case {
        const char* name;
        const char* text;
        bool valid;
    };
    // Names need three or more letters, or three or more characters inside angle brackets, and
    // offsets may not exceed a day. A rule needs both dates or neither: M dates take month 1..12,
    // week 1..5 and weekday 0..6, Jn days start at 1 and plain days at 0 up to 365. A transition
    // time of 26 hours or a negative one is accepted, but 168 hours is refused, and the whole
    // string must be used.
    constexpr Case cases[] = {
        {"standard only", "UTC0", true},
        {"offset with minutes", "IST-5:30", true},
        {"quoted names", "<+03>-3", true},
        {"daylight without dates", "EST5EDT", true},
        {"full rule", "CET-1CEST,M3.5.0,M10.5.0/3", true},
        {"explicit daylight offset", "LHST-10:30LHDT-11,M10.1.0,M4.1.0", true},
        {"transition hour beyond a day", "IST-2IDT,M3.4.4/26,M10.5.0", true},
        {"negative transition time", "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", true},
        {"julian and zero-based days", "AAA0BBB,J60/0,59", true},
        {"empty", "", false},
        {"two-letter name", "UT0", false},
        {"no offset", "CET", false},
        {"offset beyond a day", "CET-25", false},
        {"one date only", "CET-1CEST,M3.5.0", false},
        {"month 13", "CET-1CEST,M13.1.0,M10.5.0", false},
        {"week 6", "CET-1CEST,M3.6.0,M10.5.0", false},
        {"weekday 7", "CET-1CEST,M3.5.7,M10.5.0", false},
        {"julian day 0", "CET-1CEST,J0,J365", false},
        {"day 366", "CET-1CEST,366,0", false},
        {"transition hour 168", "CET-1CEST,M3.5.0,M10.5.0/168", false},
        {"trailing text", "CET-1 ", false},
        {"short quoted name", "<ab>1", false},
        {"unclosed quote", "<abc1", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PosixTimeZoneRule::parse(c.text).has_value(), c.valid) << c.name;
    }
}

TEST(PosixTimeZoneRule, PeriodsAroundTheChanges) {
    struct Case {
        const char* name;
        const char* rule;
        int64_t instant;
        int32_t offset;
        bool daylight;
    };
    // Transition times are local wall times in the period being left. M3.5.0 is the last Sunday of
    // March at the default 02:00 standard time, which is 01:00 UTC at +1, and M10.5.0/3 is 03:00
    // daylight time, also 01:00 UTC. Sydney's daylight period spans the new year, so both January
    // and December are daylight. In EST5EDT,0/0,J365/25 daylight starts at 00:00 on day 0 and ends
    // at 25:00 on 31 December, so it covers the whole year.
    const Case cases[] = {
        {"Berlin before spring", "CET-1CEST,M3.5.0,M10.5.0/3", utc_time(2021, 3, 28, 1) - 1, 3600,
         false},
        {"Berlin at spring", "CET-1CEST,M3.5.0,M10.5.0/3", utc_time(2021, 3, 28, 1), 7200, true},
        {"Berlin before autumn", "CET-1CEST,M3.5.0,M10.5.0/3", utc_time(2021, 10, 31, 1) - 1, 7200,
         true},
        {"Berlin at autumn", "CET-1CEST,M3.5.0,M10.5.0/3", utc_time(2021, 10, 31, 1), 3600, false},
        {"Sydney summer in January", "AEST-10AEDT,M10.1.0,M4.1.0/3", utc_time(2021, 1, 10, 0),
         39600, true},
        {"Sydney before autumn", "AEST-10AEDT,M10.1.0,M4.1.0/3", utc_time(2021, 4, 3, 16) - 1,
         39600, true},
        {"Sydney at autumn", "AEST-10AEDT,M10.1.0,M4.1.0/3", utc_time(2021, 4, 3, 16), 36000,
         false},
        {"Sydney at spring", "AEST-10AEDT,M10.1.0,M4.1.0/3", utc_time(2021, 10, 2, 16), 39600,
         true},
        {"Sydney summer in December", "AEST-10AEDT,M10.1.0,M4.1.0/3", utc_time(2021, 12, 31, 13),
         39600, true},
        {"daylight all year, January", "EST5EDT,0/0,J365/25", utc_time(2022, 1, 1, 4), -14400,
         true},
        {"daylight all year, December", "EST5EDT,0/0,J365/25", utc_time(2022, 12, 31, 23), -14400,
         true},
        {"default dates are the US ones", "EST5EDT", utc_time(2021, 3, 14, 7), -14400, true},
        {"julian day 60 skips the leap day", "AAA0BBB,J60/0,J61/0", utc_time(2020, 2, 29, 12), 0,
         false},
        {"julian day 60 is 1 March", "AAA0BBB,J60/0,J61/0", utc_time(2020, 3, 1, 12), 3600, true},
        {"zero-based day 59 is the leap day", "AAA0BBB,59/0,60/0", utc_time(2020, 2, 29, 12), 3600,
         true},
        {"no daylight", "<+0530>-5:30", utc_time(2021, 7, 1, 0), 19800, false},
    };
    for (const Case& c : cases) {
        const auto rule = PosixTimeZoneRule::parse(c.rule);
        ASSERT_TRUE(rule) << c.name;
        const auto period = rule->at_utc(c.instant);
        EXPECT_EQ(period.utc_offset, c.offset) << c.name;
        EXPECT_EQ(period.daylight, c.daylight) << c.name;
    }
}

TEST(TimeZone, ZoneFileChangesThenItsRule) {
    const auto zone = TimeZone::from_tzif(central_european().build());
    ASSERT_TRUE(zone);
    struct Case {
        const char* name;
        int64_t instant;
        int32_t offset;
    };
    // Before the first listed change the first type applies. After the last change the footer rule
    // decides, out to year 2400, and even the extreme instants INT64_MAX and INT64_MIN are
    // expected to give +1.
    const Case cases[] = {
        {"before the first change: the first type", utc_time(2019, 7, 1, 0), 3600},
        {"at the first change", utc_time(2020, 3, 29, 1), 7200},
        {"between the changes", utc_time(2020, 8, 1, 0), 7200},
        {"at the last change", utc_time(2020, 10, 25, 1), 3600},
        {"next summer, by the rule", utc_time(2021, 7, 1, 0), 7200},
        {"far future, by the rule", utc_time(2400, 7, 1, 0), 7200},
        {"far future winter", utc_time(2400, 1, 1, 0), 3600},
        {"end of time", INT64_MAX, 3600},
        {"start of time", INT64_MIN, 3600},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone->at_utc(c.instant).utc_offset, c.offset) << c.name;
    }
}

TEST(TimeZone, VersionOneFilesHaveNoRule) {
    TzifBuilder builder = central_european();
    // Version 0 drops the 8-byte block and the rule, so the type of the last listed change stays
    // in force, and summer 2021 reads +1.
    builder.version = 0;
    const auto zone = TimeZone::from_tzif(builder.build());
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->at_utc(utc_time(2020, 8, 1, 0)).utc_offset, 7200);
    EXPECT_EQ(zone->at_utc(utc_time(2021, 8, 1, 0)).utc_offset, 3600);
}

TEST(TimeZone, MalformedZoneFilesAreRefused) {
    struct Case {
        const char* name;
        void (*damage)(TzifBuilder&, std::string&);
    };
    // Each case damages either the built bytes directly or the builder, which it then rebuilds. A
    // fresh builder is made for every case.
    const Case cases[] = {
        {"bad magic", [](TzifBuilder&, std::string& bytes) { bytes[0] = 'X'; }},
        {"changes out of order",
         [](TzifBuilder& b, std::string& bytes) {
             std::swap(b.times[0], b.times[1]);
             bytes = b.build();
         }},
        {"type index out of range",
         [](TzifBuilder& b, std::string& bytes) {
             // Only types 0 and 1 exist.
             b.indices[0] = 2;
             bytes = b.build();
         }},
        {"offset beyond a day",
         [](TzifBuilder& b, std::string& bytes) {
             // An offset above a day is refused.
             b.types[1].offset = 30 * 3600;
             bytes = b.build();
         }},
        {"malformed rule",
         [](TzifBuilder& b, std::string& bytes) {
             b.footer = "CET-1CEST,M3.5.0";
             bytes = b.build();
         }},
        {"rule without its closing line break",
         [](TzifBuilder&, std::string& bytes) { bytes.pop_back(); }},
        {"no types",
         [](TzifBuilder& b, std::string& bytes) {
             b.types.clear();
             b.times.clear();
             b.indices.clear();
             bytes = b.build();
         }},
    };
    for (const Case& c : cases) {
        TzifBuilder builder = central_european();
        std::string bytes = builder.build();
        c.damage(builder, bytes);
        EXPECT_FALSE(TimeZone::from_tzif(bytes)) << c.name;
    }
    const std::string whole = central_european().build();
    // Every prefix of a valid file, down to the empty string, must be refused rather than read as
    // a shorter zone.
    for (size_t size = 0; size < whole.size(); ++size) {
        EXPECT_FALSE(TimeZone::from_tzif(whole.substr(0, size))) << "cut at " << size;
    }
}

TEST(TimeZone, WallTimesMapBackToInstants) {
    const auto zone = TimeZone::from_tzif(central_european().build());
    ASSERT_TRUE(zone);
    struct Case {
        const char* name;
        int64_t local;
        int64_t utc;
    };
    // Local 02:30 on 28 March does not exist and is read with the offset in force before the
    // change, +1, giving 01:30 UTC. Local 02:30 on 31 October happens twice and takes the earlier,
    // daylight reading, 00:30 UTC. The listed 2020 change behaves like the ruled one.
    const Case cases[] = {
        {"summer noon", utc_time(2021, 7, 1, 12), utc_time(2021, 7, 1, 10)},
        {"winter noon", utc_time(2021, 1, 15, 12), utc_time(2021, 1, 15, 11)},
        {"skipped hour: read with the winter offset", utc_time(2021, 3, 28, 2, 30),
         utc_time(2021, 3, 28, 1, 30)},
        {"repeated hour: the first of the two", utc_time(2021, 10, 31, 2, 30),
         utc_time(2021, 10, 31, 0, 30)},
        {"just after the repeated hour", utc_time(2021, 10, 31, 3, 0),
         utc_time(2021, 10, 31, 2, 0)},
        {"listed change, skipped hour", utc_time(2020, 3, 29, 2, 15), utc_time(2020, 3, 29, 1, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone->local_to_utc(c.local), c.utc) << c.name;
    }
}

TEST(TimeZone, RulesAroundAnInstant) {
    struct Case {
        const char* name;
        TimeZone zone;
        int64_t instant;
        TimeZone::Rules rules;
    };
    // rules_at gives the standard and daylight offsets of the period around the instant. With no
    // daylight, the daylight offset still reads as standard plus one hour and has_daylight is
    // false.
    const Case cases[] = {
        {"listed winter",
         *TimeZone::from_tzif(central_european().build()),
         utc_time(2020, 1, 1, 0),
         {3600, 7200, true}},
        {"listed summer",
         *TimeZone::from_tzif(central_european().build()),
         utc_time(2020, 7, 1, 0),
         {3600, 7200, true}},
        {"ruled summer",
         *TimeZone::from_tzif(central_european().build()),
         utc_time(2022, 7, 1, 0),
         {3600, 7200, true}},
        {"no daylight",
         *TimeZone::from_posix_rule("<+0530>-5:30"),
         utc_time(2022, 7, 1, 0),
         {19800, 23400, false}},
        {"UTC", TimeZone::utc(), utc_time(2022, 7, 1, 0), {0, 3600, false}},
    };
    for (const Case& c : cases) {
        const TimeZone::Rules rules = c.zone.rules_at(c.instant);
        EXPECT_EQ(rules.standard_offset, c.rules.standard_offset) << c.name;
        EXPECT_EQ(rules.daylight_offset, c.rules.daylight_offset) << c.name;
        EXPECT_EQ(rules.has_daylight, c.rules.has_daylight) << c.name;
    }
}

TEST(TimeZone, NamesResolveInTheZoneFolderOnly) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at once from sharing a folder.
    const fs::path folder =
        fs::temp_directory_path() / ("ostrel-zones-" + std::to_string(getpid()));
    fs::create_directories(folder / "Test");
    std::ofstream(folder / "Test" / "Zone", std::ios::binary) << central_european().build();
    std::ofstream(folder / "Broken", std::ios::binary) << "TZif2 and nothing more";
    // Zone names are looked up under TZDIR, so these lookups land in the test's own folder.
    setenv("TZDIR", folder.c_str(), 1);

    EXPECT_EQ(TimeZone::named("Test/Zone")->at_utc(utc_time(2020, 8, 1, 0)).utc_offset, 7200);
    EXPECT_FALSE(TimeZone::named("Broken"));
    // A name with "..", an absolute path, or a folder is refused even when it would reach a valid
    // file. UTC and rule strings resolve without any file.
    EXPECT_FALSE(TimeZone::named("Test/../Test/Zone"));
    EXPECT_FALSE(TimeZone::named("../zones/Test/Zone"));
    EXPECT_FALSE(TimeZone::named(folder.string() + "/Test/Zone"));
    EXPECT_FALSE(TimeZone::named("Test"));  // a folder
    EXPECT_EQ(TimeZone::named("UTC")->at_utc(0).utc_offset, 0);
    EXPECT_EQ(TimeZone::named("<+03>-3")->at_utc(0).utc_offset, 10800);

    unsetenv("TZDIR");
    fs::remove_all(folder);
}

TEST(TimeZone, InstalledBerlinZoneAcrossItsChanges) {
    if (!std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin")) {
        GTEST_SKIP() << "the zone database is not installed";
    }
    const auto zone = TimeZone::named("Europe/Berlin");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->at_utc(utc_time(2021, 3, 28, 1) - 1).utc_offset, 3600);
    EXPECT_EQ(zone->at_utc(utc_time(2021, 3, 28, 1)).utc_offset, 7200);
    EXPECT_EQ(zone->at_utc(utc_time(2021, 10, 31, 1) - 1).utc_offset, 7200);
    EXPECT_EQ(zone->at_utc(utc_time(2021, 10, 31, 1)).utc_offset, 3600);
    // Far beyond the file's listed changes, its rule still gives summer time.
    EXPECT_EQ(zone->at_utc(utc_time(2150, 7, 1, 0)).utc_offset, 7200);
    // Double summer time of 1947.
    EXPECT_EQ(zone->at_utc(utc_time(1947, 6, 1, 0)).utc_offset, 10800);
}
