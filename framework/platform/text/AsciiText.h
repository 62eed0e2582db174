#pragma once

#include <string_view>

// Blanks of the project's own line-based text formats (input scripts, device
// configuration, program entries, skin sources): the space and the tab. Some
// of those formats also count the carriage return as a blank, so that a CRLF
// line end, or a CR anywhere beside a blank, never reaches a key or a value;
// they use the _or_cr forms. Unicode white space is is_space_unit's.
namespace platform {

constexpr bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

constexpr bool is_blank_or_cr(char c) {
    return is_blank(c) || c == '\r';
}

// The text without the characters at either end for which blank is true.
template <typename Char, typename Blank>
constexpr std::basic_string_view<Char> trim_if(std::basic_string_view<Char> text, Blank blank) {
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The text without the blanks at either end (a view into it).
std::string_view trim(std::string_view text);

// The text without the blanks and carriage returns at either end.
std::string_view trim_blank_or_cr(std::string_view text);

}  // namespace platform
