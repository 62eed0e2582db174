#pragma once

#include <string>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

// Whole-text reading: a text that starts with the byte-order mark FF FE is
// UTF-16 little-endian; anything else is 8-bit text in the system code page.
// Callers pass the largest int as max_bytes to read everything that is left.

// Reads up to max_bytes of what is left in the reader. Returns 1 when the text
// was UTF-16: wide_text then holds it without the mark (left as it was when the
// rest did not arrive). Returns 0 otherwise: narrow_text holds the bytes when
// all of them arrived. A text of odd length or shorter than 2 bytes is always
// 8-bit; when not even its first 2 bytes arrive, nothing is touched.
int read_text_raw(ByteReader& reader, std::string& narrow_text, WString& wide_text, int max_bytes);
// The text as wide text; 8-bit text is widened one code unit per byte.
WString read_text(ByteReader& reader, int max_bytes);
// The text as 8-bit text; UTF-16 text is narrowed through the system code page.
std::string read_text_narrow(ByteReader& reader, int max_bytes);

// The code page conversions on whole strings; false leaves out untouched.
bool widen_string(std::string_view text, WString& out);
bool narrow_string(WStringView text, std::string& out);
