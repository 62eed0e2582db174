#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lexical pieces of the skin source format shared by the compiler and
// the dumper: values are blank-separated words and double-quoted strings.
namespace skin_text {

struct Token {
    std::string text;  // without quotes, escapes resolved
    bool quoted{false};
};

// Splits a value into tokens; false with a message for a bad string.
bool split(std::string_view text, std::vector<Token>& out, std::string& error);
// text in double quotes with \\, \", \n, \r and \t escaped.
std::string quote(std::string_view text);
// Whether text can be written as a bare word (a section name or keyword):
// printable, without blanks, quotes, backslashes or braces, not starting
// with the comment mark #.
bool is_word(std::string_view text);

}  // namespace skin_text
