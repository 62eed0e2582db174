#pragma once

namespace foundation {

// What a line break may do beside a character, beyond breaking at blanks.

// Han, kana and the punctuation and forms that go with them: text written
// without blanks, which may break beside any of them.
bool is_ideographic(char32_t point);

// Marks that close what comes before them (a full stop, a closing bracket,
// the ideographic comma and full stop), and never start a line.
bool never_starts_line(char32_t point);

// Marks that open what follows them, and never end a line.
bool never_ends_line(char32_t point);

}  // namespace foundation
