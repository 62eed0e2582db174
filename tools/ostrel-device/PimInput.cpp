/*
 * Reads and writes the command-line values the device tool uses for contacts and appointments.
 * Each parser returns nullopt unless it consumes the whole text. Case-insensitive matching goes
 * through same_name and lower, and kFieldNames serves both lookups, name to id and id to name. A
 * date and time is parsed as a midnight from DateTime plus time-of-day ticks, and
 * format_iso_date_time writes the same form back.
 */
#include "tools/ostrel-device/PimInput.h"

#include <array>
#include <charconv>
#include <cstdio>

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/locale/CivilTime.h"

using namespace foundation;

namespace {

// short_name is nullptr for fields without a short form on the command line.
struct FieldName {
    uint32_t id;
    const char* name;
    const char* short_name;
};

// The contact field types in order, then the names; short forms where the
// command line wants them.
constexpr std::array<FieldName, 26> kFieldNames = {{
    {0x0082001F, "FirstName", "first"},      {0x0084001F, "LastName", "last"},
    {0x008A001F, "Company", "company"},      {0x0096001F, "Mobile", "mobile"},
    {0x0097001F, "BusinessTel", "work"},     {0x0098001F, "Business2Tel", nullptr},
    {0x0099001F, "HomeTel", "home"},         {0x009A001F, "Home2Tel", nullptr},
    {0x009E001F, "CarTel", nullptr},         {0x009F001F, "RadioTel", nullptr},
    {0x00A0001F, "CompanyMainTel", nullptr}, {0x00A1001F, "AssistantTel", nullptr},
    {0x0090001F, "Email1", "email"},         {0x0091001F, "Email2", nullptr},
    {0x0092001F, "Email3", nullptr},         {0x00A7001F, "WebPage", "web"},
    {0x0083001F, "MiddleName", nullptr},     {0x0085001F, "Suffix", nullptr},
    {0x0086001F, "NickName", nullptr},       {0x008B001F, "Department", nullptr},
    {0x008C001F, "JobTitle", nullptr},       {0x008F001F, "AssistantName", nullptr},
    {0x009B001F, "BusinessFax", nullptr},    {0x009C001F, "HomeFax", nullptr},
    {0x009D001F, "PagerNumber", nullptr},    {0x0080001F, "FileAs", nullptr},
}};

// Lowers ASCII letters only; other bytes, including UTF-8 ones, compare exactly.
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

// Exactly `digits` decimal digits at text[at].
std::optional<int> digits_at(std::string_view text, size_t at, size_t digits) {
    // Checked before any index, so a text that is too short fails instead of being read past its
    // end.
    if (at + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (size_t i = at; i < at + digits; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return std::nullopt;
        }
        // At most four digits are ever asked for, so value stays small.
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// "THH:MM[:SS]" (or with a blank) at text[at], to the end of the text.
std::optional<int64_t> parse_time_part(std::string_view text, size_t at) {
    // A date with nothing after it means midnight.
    if (at == text.size()) {
        return 0;
    }
    if (text[at] != 'T' && text[at] != ' ') {
        return std::nullopt;
    }
    const auto hour = digits_at(text, at + 1, 2);
    const auto minute = digits_at(text, at + 4, 2);
    // !hour and !minute are tested first; the minute's success proves the text reaches at+5, so
    // reading text[at+3] is in range.
    if (!hour || !minute || text[at + 3] != ':' || *hour > 23 || *minute > 59) {
        return std::nullopt;
    }
    int second = 0;
    // After "THH:MM" either the text ends or ":SS" ends it exactly. Example: "T08:30:15" gives 8
    // hours, 30 minutes and 15 seconds in ticks.
    if (text.size() != at + 6) {
        const auto seconds = digits_at(text, at + 7, 2);
        // The seconds' success proves the text reaches at+8, so reading text[at+6] is in range.
        if (!seconds || text[at + 6] != ':' || text.size() != at + 9 || *seconds > 59) {
            return std::nullopt;
        }
        second = *seconds;
    }
    return *hour * DateTime::ticks_per_hour + *minute * DateTime::ticks_per_minute +
           second * DateTime::ticks_per_second;
}

// Sunday = 0: a day's first two or three letters or its whole name.
int day_of_name(std::string_view name) {
    constexpr std::string_view kDays[] = {"sunday",   "monday", "tuesday", "wednesday",
                                          "thursday", "friday", "saturday"};
    for (int day = 0; day < 7; ++day) {
        const std::string_view full = kDays[day];
        // Only two letters, three letters or the full name match; "t", "tues" and "wed," are
        // refused. The two-letter forms su, mo, tu, we, th, fr, sa are all distinct, so no prefix
        // is ambiguous.
        if ((name.size() == 2 || name.size() == 3 || name.size() == full.size()) &&
            same_name(name, full.substr(0, name.size()))) {
            return day;
        }
    }
    return -1;
}

}  // namespace

std::optional<int64_t> parse_iso_date_time(std::string_view text) {
    const auto year = digits_at(text, 0, 4);
    const auto month = digits_at(text, 5, 2);
    const auto day = digits_at(text, 8, 2);
    // The digit checks run first and prove the text is at least 10 characters long before text[4]
    // and text[7] are read. days_in_month refuses, for example, "2023-02-29".
    if (!year || !month || !day || text[4] != '-' || text[7] != '-' || *year < 1601 || *month < 1 ||
        *month > 12 || *day < 1 || *day > platform::days_in_month(*year, *month)) {
        return std::nullopt;
    }
    // The time part, if any, starts right after "YYYY-MM-DD".
    const auto time = parse_time_part(text, 10);
    if (!time) {
        return std::nullopt;
    }
    DateTimeFields fields;
    fields.year = *year;
    fields.month = *month;
    fields.day = *day;
    // from_fields gives the date at midnight, and the time of day is added in ticks.
    return DateTime::from_fields(fields).ticks() + *time;
}

std::optional<int32_t> parse_number(std::string_view text, int32_t min, int32_t max) {
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Trailing characters are refused ("12a"), and from_chars also refuses a leading '+' and
    // reports numbers outside int32_t as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < min ||
        value > max) {
        return std::nullopt;
    }
    return value;
}

std::optional<int32_t> parse_day_mask(std::string_view text) {
    // "0x" needs at least one digit after it; "0x7f" gives 127. "0x" alone reaches the decimal
    // branch, where parse_number refuses it.
    if (text.size() > 2 && text[0] == '0' && lower(text[1]) == 'x') {
        int32_t value = 0;
        const auto [end, error] =
            std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 127) {
            return std::nullopt;
        }
        return value;
    }
    // A leading digit means a decimal number; "0" fails the minimum of 1.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        return parse_number(text, 1, 127);
    }
    int32_t mask = 0;
    size_t start = 0;
    // The <= lets the piece after the last comma, or the whole text when there is no comma, be
    // read. An empty text or a trailing comma gives an empty name, which is refused. Example:
    // "mon,thu" sets bits 1 and 4, giving 18; repeating a day sets the same bit again.
    while (start <= text.size()) {
        size_t end = text.find(',', start);
        end = end == std::string_view::npos ? text.size() : end;
        const int day = day_of_name(text.substr(start, end - start));
        if (day < 0) {
            return std::nullopt;
        }
        mask |= 1 << day;
        start = end + 1;
    }
    return mask;
}

std::optional<int32_t> parse_recurrence_type(std::string_view text) {
    struct Type {
        const char* name;
        int32_t code;
    };
    // No name maps to type 4.
    constexpr Type kTypes[] = {{"daily", 0},    {"weekly", 1}, {"monthly", 2},
                               {"monthnth", 3}, {"yearly", 5}, {"yearnth", 6}};
    for (const Type& type : kTypes) {
        if (same_name(text, type.name)) {
            return type.code;
        }
    }
    return std::nullopt;
}

std::optional<uint32_t> contact_property_by_name(std::string_view name) {
    for (const FieldName& field : kFieldNames) {
        // The first entry whose canonical name or short form matches wins, in array order.
        if (same_name(name, field.name) ||
            (field.short_name && same_name(name, field.short_name))) {
            return field.id;
        }
    }
    return std::nullopt;
}

std::string contact_property_name(uint32_t id) {
    for (const FieldName& field : kFieldNames) {
        if (field.id == id) {
            return field.name;
        }
    }
    // An id outside the table gives an empty string.
    return {};
}

std::optional<FieldAssignment> parse_field_assignment(std::string_view text) {
    // Only the first '=' splits, so the value may itself contain '='. "Mobile=" gives an empty
    // value.
    const size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const auto id = contact_property_by_name(text.substr(0, equals));
    if (!id) {
        return std::nullopt;
    }
    return FieldAssignment{*id, std::string(text.substr(equals + 1))};
}

std::string format_iso_date_time(int64_t ticks) {
    // to_system_time supplies the calendar fields, and the format keeps whole seconds only.
    const SystemTime t = DateTime(ticks).to_system_time();
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}
