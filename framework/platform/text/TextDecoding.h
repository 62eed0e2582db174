#pragma once

#include <cstddef>
#include <string_view>

#include "framework/platform/text/WString.h"

// Whole texts as the phone stores them: a text that starts with the
// byte-order mark FF FE is UTF-16 little-endian; one that starts with the
// UTF-8 mark EF BB BF (as editors save UTF-8) is UTF-8; anything else is
// 8-bit text in the system code page (CodePage.h). A text of odd length is
// never UTF-16.
namespace platform {

enum class TextKind { eight_bit, utf16, utf8 };

// The kind of a text of `size` bytes whose first bytes are `head`.
TextKind text_kind(std::string_view head, size_t size);

// The code units of a whole UTF-16 or UTF-8 text of that kind, without the
// mark (malformed UTF-8 becomes U+FFFD).
WString marked_text(TextKind kind, std::string_view bytes);

// A whole text of any kind; 8-bit text is widened through the code page.
WString decode_text(std::string_view bytes);

}  // namespace platform
