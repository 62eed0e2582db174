#pragma once

#include <string>

#include "framework/platform/text/WString.h"

// 8-bit and wide text, case mapping and small whole-string edits.
//
// 8-bit text is the system code page (Windows-1252): bytes below 0x80 are the
// same code units, the others map through the code page's table; narrowing
// writes '?' for a unit the code page does not have.

// One code unit per byte.
void widen(const char* first, const char* last, WString& out);
// One byte per code unit; returns the end of the range (null only on failure,
// which leaves out untouched).
const WChar* narrow(const WChar* first, const WChar* last, std::string& out);
WString wide_from_cstring(const char* text);
std::string narrow_from_wide(WStringView text);
const WChar* assign_range(const WChar* first, const WChar* last, WString& out);
const char* assign_range_narrow(const char* first, const char* last, std::string& out);

bool is_space(WChar c);
bool is_digit(WChar c);

WString to_lower(WStringView text);
WString to_upper(WStringView text);

bool strip_prefix(WStringView s, WStringView prefix, WString& rest);
WString append_char(WStringView s, WChar c);
WString replace_all(WStringView s, WStringView search, WStringView replacement);
WString remove_chars(WStringView s, WStringView set);
bool split_at(WStringView s, WStringView separator, WString& before, WString& after);

// String builders: append and return the same string, so calls chain.
WString& operator<<(WString& s, int value);
WString& operator<<(WString& s, const WChar* text);
WString& operator<<(WString& s, const WString& text);
