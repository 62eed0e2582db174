#pragma once

#include <cstdint>
#include <memory>

#include "framework/platform/locale/TimeZone.h"

namespace platform {

// The device's local time. Its zone is the device profile's "time_zone": an
// IANA name ("Europe/Berlin") or a POSIX rule; empty means the host's zone
// ($TZ, else /etc/localtime), and a name that resolves to nothing means UTC,
// as the C library treats an unknown TZ. The zone is read once and kept until
// the profile names another one or another device is made current.
std::shared_ptr<const TimeZone> device_time_zone();

// Wall-clock seconds in the device's zone (counted from 1970-01-01 00:00 as if
// on the UTC scale) at a UTC instant in Unix seconds, and back. Wall times that
// occur twice or never are resolved as TimeZone::local_to_utc documents.
int64_t local_from_utc(int64_t unix_seconds);
int64_t utc_from_local(int64_t local_seconds);

enum class TimeZoneState { unknown, standard, daylight };

// The zone in the phone's terms, in minutes: UTC = local time + bias +
// standard_bias in standard time, + daylight_bias in daylight time. The state
// is unknown when the zone observes no daylight time within a year.
struct TimeZoneInformation {
    int32_t bias = 0;
    int32_t standard_bias = 0;
    int32_t daylight_bias = 0;
    TimeZoneState state = TimeZoneState::unknown;
};
TimeZoneInformation time_zone_information(int64_t unix_seconds);

}  // namespace platform
