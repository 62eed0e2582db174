/*
 * Tests conversion between UTC and the device's local wall time. The zone comes from the time_zone
 * entry of a temporary device's profile, or from the host's TZ variable when the profile names
 * none. Each step rewrites device.conf and reloads the configuration before converting, so the
 * zone in force is the one just written. ScopedTz puts the process environment back afterwards,
 * and tests that need the installed zone database skip when it is absent.
 */
#include "framework/platform/locale/LocalTime.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/locale/CivilTime.h"
#include "tests/support/TempDevice.h"

using namespace platform;

namespace {

void write_profile(const TempDevice& device, const std::string& text) {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before reload_config reads it.
    std::ofstream(device.root() / "device.conf") << text;
    Device::current().reload_config();
}

// Also used to express a local wall time as if it were UTC seconds, which is how local_from_utc
// results are compared.
int64_t utc(int64_t year, int month, int day, int hour, int minute = 0) {
    return seconds_from_civil({year, month, day, hour, minute, 0});
}

bool have_zone_database() {
    return std::filesystem::exists("/usr/share/zoneinfo/Europe/Berlin");
}

// Sets TZ for one test and puts back what was there.
class ScopedTz {
public:
    explicit ScopedTz(const char* value) {
        if (const char* old = getenv("TZ")) {
            old_ = old;
        }
        setenv("TZ", value, 1);
    }
    // Restores the earlier TZ if there was one, and removes it otherwise, so one test's zone does
    // not leak into the next.
    ~ScopedTz() { old_ ? setenv("TZ", old_->c_str(), 1) : unsetenv("TZ"); }

private:
    std::optional<std::string> old_;
};

}  // namespace

TEST(LocalTime, ProfileZoneAcrossTheSpringChange) {
    if (!have_zone_database()) {
        GTEST_SKIP() << "the zone database is not installed";
    }
    TempDevice device;
    write_profile(device, "time_zone = Europe/Berlin\n");
    // Berlin moves from +1 to +2 at 01:00 UTC on 28 March 2021. So 00:59 UTC reads 01:59 local,
    // 01:00 UTC reads 03:00 local, and no local 02:xx occurs that day.
    EXPECT_EQ(local_from_utc(utc(2021, 3, 28, 0, 59)), utc(2021, 3, 28, 1, 59));
    EXPECT_EQ(local_from_utc(utc(2021, 3, 28, 1, 0)), utc(2021, 3, 28, 3, 0));
    EXPECT_EQ(utc_from_local(utc(2021, 3, 28, 3, 0)), utc(2021, 3, 28, 1, 0));
    // A January wall time is read with the winter offset of +1, which carries the instant back
    // into the previous year.
    EXPECT_EQ(utc_from_local(utc(2021, 1, 1, 0, 0)), utc(2020, 12, 31, 23, 0));
}

TEST(LocalTime, ZoneFollowsProfileChangesAndDeviceChanges) {
    TempDevice first;
    // A POSIX rule string works as a zone; its offset sign is inverted, so -3 means three hours
    // east of UTC.
    write_profile(first, "time_zone = <+03>-3\n");
    EXPECT_EQ(local_from_utc(0), 3 * 3600);

    write_profile(first, "time_zone = UTC\n");
    EXPECT_EQ(local_from_utc(0), 0);

    // A second temporary device becomes current and its own profile decides the zone; -9000
    // seconds is -2:30.
    TempDevice second;
    write_profile(second, "time_zone = <-0230>2:30\n");
    EXPECT_EQ(local_from_utc(0), -9000);
}

TEST(LocalTime, EmptyZoneIsTheHostsAndUnknownIsUtc) {
    TempDevice device;
    {
        ScopedTz tz("<+05>-5");
        EXPECT_EQ(local_from_utc(0), 5 * 3600);
    }
    {
        ScopedTz tz("");
        // An empty TZ is read as UTC.
        EXPECT_EQ(local_from_utc(0), 0);
    }
    ScopedTz tz("<+05>-5");
    // An unknown zone name in the profile yields UTC, not the host zone, even though TZ still
    // holds +5 here.
    write_profile(device, "time_zone = Nowhere/City\n");
    EXPECT_EQ(local_from_utc(0), 0);
}

TEST(LocalTime, TimeZoneInformationInThePhonesTerms) {
    TempDevice device;
    struct Case {
        const char* name;
        const char* zone;
        int64_t instant;
        // Biases are in minutes with the opposite sign of the UTC offset, so one hour east is -60.
        // The daylight bias is -60 even for zones without daylight, whose state is unknown rather
        // than standard.
        TimeZoneInformation want;
    };
    const Case cases[] = {
        {"winter",
         "CET-1CEST,M3.5.0,M10.5.0/3",
         utc(2021, 1, 15, 0),
         {-60, 0, -60, TimeZoneState::standard}},
        {"summer",
         "CET-1CEST,M3.5.0,M10.5.0/3",
         utc(2021, 7, 15, 0),
         {-60, 0, -60, TimeZoneState::daylight}},
        {"west of Greenwich",
         "EST5EDT,M3.2.0,M11.1.0",
         utc(2021, 7, 15, 0),
         {300, 0, -60, TimeZoneState::daylight}},
        {"no daylight rule",
         "<+0530>-5:30",
         utc(2021, 7, 15, 0),
         {-330, 0, -60, TimeZoneState::unknown}},
        {"UTC", "UTC", utc(2021, 7, 15, 0), {0, 0, -60, TimeZoneState::unknown}},
    };
    for (const Case& c : cases) {
        write_profile(device, std::string("time_zone = ") + c.zone + "\n");
        const TimeZoneInformation info = time_zone_information(c.instant);
        EXPECT_EQ(info.bias, c.want.bias) << c.name;
        EXPECT_EQ(info.standard_bias, c.want.standard_bias) << c.name;
        EXPECT_EQ(info.daylight_bias, c.want.daylight_bias) << c.name;
        EXPECT_EQ(info.state, c.want.state) << c.name;
    }
}
