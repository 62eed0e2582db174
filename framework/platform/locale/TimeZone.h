#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "framework/platform/locale/PosixTimeZoneRule.h"

namespace platform {

// A time zone's history of UTC offsets: the changes listed in a compiled zone
// file (TZif, as in /usr/share/zoneinfo) and the POSIX rule that continues
// them. Zones are read from the files directly rather than through the C
// library's TZ variable, so each device can have its own zone, lookups need no
// process-wide state and are safe from any thread. Offsets are seconds east
// of UTC; instants are Unix seconds.
class TimeZone {
public:
    static TimeZone utc();
    // The contents of a zone file; nothing when malformed. Leap-second records
    // are ignored: times are on the POSIX scale.
    static std::optional<TimeZone> from_tzif(std::string_view bytes);
    static std::optional<TimeZone> from_posix_rule(std::string_view rule);
    // An IANA name ("Europe/Berlin") looked up in $TZDIR or /usr/share/zoneinfo,
    // else read as a POSIX rule ("CET-1CEST,M3.5.0,M10.5.0/3"). Names that could
    // leave the zone folder are refused.
    static std::optional<TimeZone> named(std::string_view name);
    // The host's zone as the C library would choose it: $TZ when set (a name,
    // a ":"-prefixed name or path, or a rule; empty means UTC), else
    // /etc/localtime; UTC when that does not resolve either.
    static TimeZone host();

    struct Period {
        int32_t utc_offset = 0;
        bool daylight = false;
    };
    Period at_utc(int64_t unix_seconds) const;

    // The UTC instant of a wall time (local seconds read on the UTC scale).
    // A time that occurs twice when the clocks go back is the first of the two;
    // a time skipped when they go forward is read with the offset before the
    // change (02:30 on a night that jumps from 02:00 to 03:00 is 03:30).
    int64_t local_to_utc(int64_t local_seconds) const;

    // What the zone's rules are around an instant: the standard offset, the
    // daylight offset and whether daylight time is observed within a year of it.
    struct Rules {
        int32_t standard_offset = 0;
        int32_t daylight_offset = 3600;
        bool has_daylight = false;
    };
    Rules rules_at(int64_t unix_seconds) const;

private:
    struct Type {
        int32_t utc_offset = 0;
        bool daylight = false;
    };

    // The index of the change in effect at an instant; -1 before the first.
    int64_t change_index(int64_t unix_seconds) const;
    bool in_rule_range(int64_t unix_seconds) const;
    std::optional<Type> nearest_type(int64_t index, int64_t first_time, int64_t last_time,
                                     bool daylight) const;

    std::vector<int64_t> change_times_;
    std::vector<uint8_t> change_types_;
    std::vector<Type> types_ = {Type{}};
    std::optional<PosixTimeZoneRule> rule_;
};

}  // namespace platform
