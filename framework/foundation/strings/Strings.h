#pragma once

#include <string>

#include "framework/platform/text/WString.h"

namespace foundation {

// 8-bit and wide text, case mapping and small whole-string edits.
//
// 8-bit text is the system code page (Windows-1252): bytes below 0x80 are the
// same code units, the others map through the code page's table; narrowing
// writes '?' for a unit the code page does not have.

// One code unit per byte.
void widen(const char* first, const char* last, WString& out);
// The same into units, which has room for last - first of them.
void widen(const char* first, const char* last, WChar* units);
// One byte per code unit; returns the end of the range (null only on failure,
// which leaves out untouched).
const WChar* narrow(const WChar* first, const WChar* last, std::string& out);
// A null text gives the empty string.
WString wide_from_cstring(const char* text);
std::string narrow_from_wide(WStringView text);
// Copy the range into out and return its end.
const WChar* assign_range(const WChar* first, const WChar* last, WString& out);
const char* assign_range_narrow(const char* first, const char* last, std::string& out);

// Unicode white space; the decimal digits 0-9 only, so a digit's value is
// always c - '0'.
bool is_space(WChar c);
bool is_digit(WChar c);

// Simple Unicode case mapping, one unit to one unit, whatever the host locale
// is: keys, names and paths compare the same on every machine.
WString to_lower(WStringView text);
WString to_upper(WStringView text);

// True when s begins with prefix (exact, case-sensitive); rest is s without
// it. On false rest is untouched.
bool strip_prefix(WStringView s, WStringView prefix, WString& rest);
WString append_char(WStringView s, WChar c);
// Every occurrence of search replaced, scanning on behind each replacement, so
// a replacement that contains search is not replaced again. An empty search
// changes nothing.
WString replace_all(WStringView s, WStringView search, WStringView replacement);
// s without any unit that occurs in set.
WString remove_chars(WStringView s, WStringView set);
// Splits at the first occurrence of separator: before is s up to it (all of s
// when it does not occur), after is the rest behind it (empty when it does not
// occur). False only for an empty s, which leaves both outs untouched.
bool split_at(WStringView s, WStringView separator, WString& before, WString& after);

// String builders: append and return the same string, so calls chain like a
// stream. Ints are decimal; a null or empty text appends nothing.
WString& operator<<(WString& s, int value);
WString& operator<<(WString& s, const WChar* text);
WString& operator<<(WString& s, const WString& text);

}  // namespace foundation
