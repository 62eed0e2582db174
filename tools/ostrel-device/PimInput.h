#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What the device tool reads from its command line for contacts and
// appointments. Every reader refuses anything it does not fully understand.

// "YYYY-MM-DD", optionally followed by "THH:MM" or "THH:MM:SS" (a blank may
// stand for the T): a local date and time of the device as DateTime ticks
// (100 ns since 1601, the file times the store keeps). Years 1601-9999.
std::optional<int64_t> parse_iso_date_time(std::string_view text);

// Days of the week as a mask, bit 0 Sunday ... bit 6 Saturday: a number
// 1-127 (decimal or 0x hexadecimal) or day names separated by commas
// ("mon,thu"; "su", "sun" or "sunday" alike, any case).
std::optional<int32_t> parse_day_mask(std::string_view text);

// A whole decimal number within min .. max.
std::optional<int32_t> parse_number(std::string_view text, int32_t min, int32_t max);

// The recurrence names "daily", "weekly", "monthly", "monthnth", "yearly",
// "yearnth" as the store's recurrence types (0, 1, 2, 3, 5, 6).
std::optional<int32_t> parse_recurrence_type(std::string_view text);

// The contact property of a field name, any case: the names of the contact
// field types ("Mobile", "HomeTel", "Email1", ...), "FirstName", "LastName",
// "Company", and the short forms first, last, company, mobile, work, home,
// email, web.
std::optional<uint32_t> contact_property_by_name(std::string_view name);
// The canonical name of a contact property ("FirstName", "Mobile", ...);
// empty for another id.
std::string contact_property_name(uint32_t id);

// "FIELD=VALUE": a contact property and its UTF-8 value (empty: remove it).
struct FieldAssignment {
    uint32_t id = 0;
    std::string value;
};
std::optional<FieldAssignment> parse_field_assignment(std::string_view text);

// "YYYY-MM-DDTHH:MM:SS" for DateTime ticks, the seconds' fraction dropped;
// parse_iso_date_time reads it back.
std::string format_iso_date_time(int64_t ticks);
