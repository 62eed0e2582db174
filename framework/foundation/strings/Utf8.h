#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/platform/text/WString.h"

namespace foundation {

// The UTF-8 of the programs' own files. It is the form first published
// (RFC 2279): code points up to 0x7FFFFFFF in up to six bytes, and each UTF-16
// unit is encoded on its own, so a surrogate pair becomes two three-byte
// sequences. Decoding keeps the low 16 bits of each value. Files written this
// way read back unit for unit. Text exchanged with the host uses the strict
// conversions of platform/text/Unicode.h instead.

// Bytes needed for a code point: 1 to 6, or 0 above 0x7FFFFFFF.
int utf8_length(uint32_t code_point);

// Writes the code point's bytes (utf8_length of them) and returns their count;
// a code point above 0x7FFFFFFF writes nothing and returns 0.
int utf8_encode(uint32_t code_point, char* out);

// Total bytes for the text, one code point per unit.
size_t utf8_length_of(WStringView text);

// Writes utf8_length_of(text) bytes, no terminator.
void utf8_encode_string(WStringView text, char* out);

// Decodes up to the first bad lead byte, short sequence or bad continuation
// byte and quietly returns what came before it. Over-long forms are accepted.
WString utf8_to_wide(const char* bytes, size_t length);

}  // namespace foundation
