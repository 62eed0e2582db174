#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// A POSIX TZ rule such as "CET-1CEST,M3.5.0,M10.5.0/3": a standard offset and
// optionally a daylight offset with the yearly dates it starts and ends. Zone
// files carry one for the times after their last listed change; a device
// profile may also name one directly. Offsets here are seconds east of UTC
// (the rule text itself counts west).
class PosixTimeZoneRule {
public:
    // Nothing when the text is not a complete, well-formed rule. Quoted names
    // ("<+03>-3") and transition times beyond 24 hours or negative are accepted.
    // A daylight name without dates takes the dates "M3.2.0,M11.1.0".
    static std::optional<PosixTimeZoneRule> parse(std::string_view text);

    struct Period {
        int32_t utc_offset = 0;
        bool daylight = false;
    };
    Period at_utc(int64_t unix_seconds) const;

    int32_t standard_offset() const { return standard_offset_; }
    int32_t daylight_offset() const { return daylight_offset_; }
    bool has_daylight() const { return has_daylight_; }

private:
    // One end of the daylight period: a day of the year and a local time.
    struct Change {
        enum class Kind { julian_no_leap, day_of_year, month_week_day };
        Kind kind = Kind::month_week_day;
        int day = 0;    // Jn: 1-365; n: 0-365; Mm.w.d: the weekday 0-6
        int month = 0;  // Mm.w.d only
        int week = 0;   // Mm.w.d only: 1-5, 5 meaning the last
        int32_t time = 7200;
    };

    class Reader;
    static bool read_change(Reader& reader, Change& change);
    // The UTC instant of a change in a year, given the offset in effect before it.
    static int64_t change_utc(const Change& change, int64_t year, int32_t offset_before);

    int32_t standard_offset_ = 0;
    int32_t daylight_offset_ = 0;
    bool has_daylight_ = false;
    Change start_;
    Change end_;
};

}  // namespace platform
