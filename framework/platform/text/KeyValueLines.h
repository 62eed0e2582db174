#pragma once

#include <cstddef>
#include <string_view>

#include "framework/platform/text/AsciiText.h"

// The lines of the small "key = value" texts of the device: device.conf,
// applet descriptors, program entries, the file kind table. They share one
// set of line rules, read here; what a key means is each format's own.
//
// Lines end at LF. Blanks (space and tab) and carriage returns at either end
// of a line, of its key and of its value are no part of them, so a CRLF line
// end never reaches a value. A line that is empty after that is skipped, and
// so is a comment: a line whose first character after the blanks is "#".
// The key is what comes before the first "=", the value what follows it (a
// value may hold "="). A line without "=" is handed on, for the formats
// that refuse it, with has_equals false and the whole line as its key.
// There are no quotes or escapes. Char is char (UTF-8 text) or WChar.
namespace platform {

template <typename Char>
struct KeyValueLine {
    std::basic_string_view<Char> key;
    std::basic_string_view<Char> value;
    bool has_equals{false};
    int number{0};  // counted from 1, blank lines and comments included
};

template <typename Char>
class KeyValueLines {
public:
    using View = std::basic_string_view<Char>;

    explicit KeyValueLines(View text) : text_(text) {}

    // The next line that is neither blank nor a comment; false at the end.
    bool next(KeyValueLine<Char>& out) {
        while (at_ < text_.size()) {
            size_t end = text_.find(Char('\n'), at_);
            end = end == View::npos ? text_.size() : end;
            const View line = trimmed(text_.substr(at_, end - at_));
            at_ = end + 1;
            ++number_;
            if (line.empty() || line.front() == Char('#')) {
                continue;
            }
            const size_t equals = line.find(Char('='));
            out.has_equals = equals != View::npos;
            out.key = trimmed(line.substr(0, equals));
            out.value = out.has_equals ? trimmed(line.substr(equals + 1)) : View();
            out.number = number_;
            return true;
        }
        return false;
    }

private:
    static bool is_blank(Char c) { return c == Char(' ') || c == Char('\t') || c == Char('\r'); }

    static View trimmed(View text) { return trim_if(text, is_blank); }

    View text_;
    size_t at_{0};
    int number_{0};
};

}  // namespace platform
