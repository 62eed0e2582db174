/*
 * Parses POSIX TZ rule text with a small cursor class and tells which offset applies at a UTC
 * instant. parse reads a standard name and offset, then optionally a daylight name, an offset and
 * two change specifications through read_change. Any malformed or leftover text rejects the whole
 * rule. at_utc finds the year in standard local time, turns both changes of that year into UTC
 * instants with change_utc, and tests whether the instant lies between them.
 */
#include "framework/platform/locale/PosixTimeZoneRule.h"

#include "framework/platform/locale/CivilTime.h"

namespace platform {

// A cursor over the rule text with the small readers of its grammar.
class PosixTimeZoneRule::Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool at_end() const { return pos_ == text_.size(); }
    bool peek(char c) const { return pos_ < text_.size() && text_[pos_] == c; }
    // Consumes a character only when it matches, so a failed test leaves the cursor in place for
    // the next alternative.
    bool accept(char c) {
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    bool peek_digit() const { return pos_ < text_.size() && is_digit(text_[pos_]); }

    // A zone abbreviation: three or more letters, or "<...>" of three or more
    // letters, digits and signs.
    bool name() {
        // The length check leaves out the brackets, so "<+03>" has three characters and passes,
        // while "<+3>" fails.
        if (accept('<')) {
            const size_t first = pos_;
            while (pos_ < text_.size() && (is_alpha(text_[pos_]) || is_digit(text_[pos_]) ||
                                           text_[pos_] == '+' || text_[pos_] == '-')) {
                ++pos_;
            }
            return pos_ - first >= 3 && accept('>');
        }
        const size_t first = pos_;
        while (pos_ < text_.size() && is_alpha(text_[pos_])) {
            ++pos_;
        }
        // Unquoted names stop at the first non-letter: in "EST5EDT" the name is "EST", and the
        // offset starts at "5".
        return pos_ - first >= 3;
    }

    // [+-]hh[:mm[:ss]] in seconds, hours up to max_hours.
    bool duration(int max_hours, int32_t& seconds) {
        // One sign before the hours applies to the whole duration: "-1:30" is -5400.
        const bool negative = accept('-');
        if (!negative) {
            accept('+');
        }
        int hours = 0;
        int minutes = 0;
        int secs = 0;
        if (!number(max_hours, hours)) {
            return false;
        }
        // Minutes and seconds are optional, but a colon must be followed by a number of at most
        // 59, so "5:" fails.
        if (accept(':') && (!number(59, minutes) || (accept(':') && !number(59, secs)))) {
            return false;
        }
        // With 167 hours at most the total stays within 604799, well inside int.
        seconds = (hours * 3600 + minutes * 60 + secs) * (negative ? -1 : 1);
        return true;
    }

    // Up to three decimal digits, at most max.
    bool number(int max, int& value) {
        // Reads up to three digits and then requires that no fourth digit follows, so "0100" is
        // refused rather than read as 10. Leading zeros are allowed: "02" reads as 2.
        value = 0;
        int digits = 0;
        while (peek_digit() && digits < 3) {
            value = value * 10 + (text_[pos_++] - '0');
            ++digits;
        }
        return digits > 0 && !peek_digit() && value <= max;
    }

private:
    static bool is_digit(char c) { return c >= '0' && c <= '9'; }
    static bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    std::string_view text_;
    size_t pos_ = 0;
};

std::optional<PosixTimeZoneRule> PosixTimeZoneRule::parse(std::string_view text) {
    Reader reader(text);
    PosixTimeZoneRule rule;
    int32_t west = 0;
    // The standard offset is required and counts west, hence the negation: "CET-1" gives +3600.
    if (!reader.name() || !reader.duration(24, west)) {
        return std::nullopt;
    }
    rule.standard_offset_ = -west;
    // Without an explicit daylight offset, daylight time is one hour ahead of standard time.
    rule.daylight_offset_ = rule.standard_offset_ + 3600;
    if (reader.at_end()) {
        return rule;
    }
    if (!reader.name()) {
        return std::nullopt;
    }
    rule.has_daylight_ = true;
    // A daylight offset follows unless the text ends, or the list of dates begins, right after the
    // name.
    if (!reader.at_end() && !reader.peek(',')) {
        if (!reader.duration(24, west)) {
            return std::nullopt;
        }
        rule.daylight_offset_ = -west;
    }
    if (reader.at_end()) {
        // Without dates, the traditional default: the United States ones.
        rule.start_ = {Change::Kind::month_week_day, 0, 3, 2, 7200};
        // The fields run kind, day, month, week, time: {.., 0, 3, 2, 7200} is the Sunday of week 2
        // of March at 02:00.
        rule.end_ = {Change::Kind::month_week_day, 0, 11, 1, 7200};
        return rule;
    }
    // Once a comma appears both changes are required, and nothing may follow the second.
    if (!reader.accept(',') || !read_change(reader, rule.start_) || !reader.accept(',') ||
        !read_change(reader, rule.end_) || !reader.at_end()) {
        return std::nullopt;
    }
    return rule;
}

bool PosixTimeZoneRule::read_change(Reader& reader, Change& change) {
    if (reader.accept('J')) {
        change.kind = Change::Kind::julian_no_leap;
        // Jn counts 1-365 and never includes 29 February; plain n counts 0-365 and does include
        // it.
        if (!reader.number(365, change.day) || change.day < 1) {
            return false;
        }
    } else if (reader.accept('M')) {
        change.kind = Change::Kind::month_week_day;
        if (!reader.number(12, change.month) || change.month < 1 || !reader.accept('.') ||
            !reader.number(5, change.week) || change.week < 1 || !reader.accept('.') ||
            !reader.number(6, change.day)) {
            return false;
        }
    } else {
        change.kind = Change::Kind::day_of_year;
        if (!reader.number(365, change.day)) {
            return false;
        }
    }
    // The change time defaults to 02:00. A "/" brings a signed time of up to 167 hours, which
    // change_utc adds to the start of the day.
    change.time = 7200;
    return !reader.accept('/') || reader.duration(167, change.time);
}

int64_t PosixTimeZoneRule::change_utc(const Change& change, int64_t year, int32_t offset_before) {
    int64_t days = days_from_civil(year, 1, 1);
    switch (change.kind) {
        case Change::Kind::julian_no_leap:
            // Day 60 is always 1 March: the leap day is never counted.
            days += change.day - 1 + (is_leap_year(year) && change.day >= 60 ? 1 : 0);
            break;
        case Change::Kind::day_of_year:
            // n counts from zero, so 0 is 1 January and, in a leap year, 59 is 29 February.
            days += change.day;
            break;
        case Change::Kind::month_week_day: {
            const int64_t first = days_from_civil(year, change.month, 1);
            // Finds the first wanted weekday on or after the 1st, then adds week-1 weeks. 1 March
            // 2025 is a Saturday (6); for Sunday, floor_mod(0-6,7) = 1, giving 2 March, and week 2
            // gives 9 March.
            int64_t day =
                first + floor_mod(change.day - day_of_week(first), 7) + (change.week - 1) * 7;
            const int64_t month_end = first + days_in_month(year, change.month);
            // A day past the month's end steps back a week, which makes week 5 the last such
            // weekday, as in "M10.5.0".
            while (day >= month_end) {
                day -= 7;
            }
            days = day;
            break;
        }
    }
    // The change time is wall time in the offset in effect before the change, so subtracting that
    // offset gives UTC.
    return days * seconds_per_day + change.time - offset_before;
}

PosixTimeZoneRule::Period PosixTimeZoneRule::at_utc(int64_t unix_seconds) const {
    if (!has_daylight_) {
        return {standard_offset_, false};
    }
    // The year is read in standard local time, so in a zone east of UTC an instant late on 31
    // December UTC already belongs to the next year.
    const int64_t year = civil_from_seconds(unix_seconds + standard_offset_).year;
    const int64_t start = change_utc(start_, year, standard_offset_);
    // The end is written in daylight wall time, so it is converted with the daylight offset.
    const int64_t end = change_utc(end_, year, daylight_offset_);
    // In the southern hemisphere daylight time spans the turn of the year, so
    // the start comes after the end within one calendar year.
    const bool daylight = start < end ? (unix_seconds >= start && unix_seconds < end)
                                      : !(unix_seconds >= end && unix_seconds < start);
    return {daylight ? daylight_offset_ : standard_offset_, daylight};
}

}  // namespace platform
