#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "framework/platform/text/WString.h"

// Conversions at the boundary with the host: file names, environment and
// SQLite text are UTF-8 there. These are strict, standard UTF-8 (surrogate
// pairs joined, bad input replaced by U+FFFD), unlike the record formats of the
// programs, which have their own encoders.
namespace platform {

std::string utf16_to_utf8(WStringView text);
// The same appended to out, whose buffer is kept: a reused string converts
// without allocating.
void append_utf8(std::string& out, WStringView text);
WString utf8_to_utf16(std::string_view text);

// Strict UTF-8, for text that must be exactly right rather than readable
// (scripts, sources the tools compile): no over-long forms, no encoded
// surrogates, nothing past U+10FFFF and no sequence cut short. Code points
// past U+FFFF become surrogate pairs. Nothing for invalid input, and then
// *bad_offset (when given) is where the first sequence that is not valid
// starts: the first byte that cannot be decoded.
std::optional<WString> strict_utf8_to_utf16(std::string_view text, size_t* bad_offset = nullptr);

// Simple (one unit to one unit) case mapping of the Unicode tables, the same
// for every host locale. Surrogate units map to themselves.
WChar lower_unit(WChar c);
WChar upper_unit(WChar c);
WString lower_text(WStringView text);
WString upper_text(WStringView text);

// Unicode white space and the decimal digits 0-9.
bool is_space_unit(WChar c);
bool is_digit_unit(WChar c);

}  // namespace platform
