#pragma once

#include <string>
#include <string_view>

// Text from the device as the tool prints it. A list keeps one record a line
// with tab-separated fields whatever a contact, a message or a registration
// holds, and nothing a sender wrote reaches the terminal as a control
// sequence: a backslash becomes "\\", a tab "\t", a carriage return "\r", a
// line feed "\n", and every other control character (U+0000-U+001F, U+007F,
// U+0080-U+009F) "\xNN" with its two hex digits, as does a byte that is not
// part of UTF-8. Everything else is printed as it is.
std::string escape_field(std::string_view utf8);

// The same for a text shown on lines of its own (a message's body, the
// journal): line feeds stay line ends and backslashes stay as they are (the
// journal's device paths); every other control character is escaped as
// above.
std::string escape_lines(std::string_view utf8);
