#pragma once

#include <string>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Whole-text reading from a stream, the text's kind told by its first bytes
// as platform/text/TextDecoding.h tells it (UTF-16 after FF FE, UTF-8 after
// EF BB BF, else 8-bit text in the system code page). Callers pass the
// largest int as max_bytes to read everything that is left.

// What read_text_raw found.
constexpr int kTextEightBit = 0;
constexpr int kTextUtf16 = 1;
constexpr int kTextUtf8 = 2;

// Reads up to max_bytes of what is left in the reader and tells its kind.
// UTF-16 and UTF-8 text go to wide_text without the mark (malformed UTF-8
// becomes U+FFFD); 8-bit text goes to narrow_text as its bytes. The output is
// filled only when every byte arrived and is otherwise left as it was. A text
// of odd length is never UTF-16.
int read_text_raw(ByteReader& reader, std::string& narrow_text, WString& wide_text, int max_bytes);
// The text as wide text; 8-bit text is widened one code unit per byte.
WString read_text(ByteReader& reader, int max_bytes);
// The text as 8-bit text; UTF-16 and UTF-8 text is narrowed through the system
// code page.
std::string read_text_narrow(ByteReader& reader, int max_bytes);

// The code page conversions on whole strings; false leaves out untouched.
bool widen_string(std::string_view text, WString& out);
bool narrow_string(WStringView text, std::string& out);

}  // namespace foundation
