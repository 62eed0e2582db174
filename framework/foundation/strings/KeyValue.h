#pragma once

#include <utility>

#include "framework/foundation/strings/BooleanNames.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Typed reading of a key/value table: a value's text converted to the type
// the caller wants. Each converter returns whether the text converted and
// leaves out untouched when it did not, so a setting that does not parse
// keeps the value it had.
//
// Numbers need only a number at the start of the text; anything after it is
// ignored. A bool must be one of the boolean names, exactly and whole.

inline bool convert_value(WStringView text, WString& out) {
    out.assign(text);
    return true;
}

inline bool convert_value(WStringView text, double& out) {
    double value = 0.0;
    if (!parse_double(value, text.data(), text.data() + text.size())) {
        return false;
    }
    out = value;
    return true;
}

inline bool convert_value(WStringView text, int& out) {
    int value = 0;
    if (!parse_int(value, text.data(), text.data() + text.size())) {
        return false;
    }
    out = value;
    return true;
}

inline bool convert_value(WStringView text, std::pair<int, int>& out) {
    return parse_int_pair(out, text.data(), text.data() + text.size()) != nullptr;
}

inline bool convert_value(WStringView text, bool& out) {
    return bool_from_name(text, out);
}

// Table is any type with bool get_text(const WString& key, WString& out) const.
// False for an absent key or a value that does not convert; out is then
// untouched.
template <typename Table, typename T>
bool get_value(const Table& table, const WString& key, T& out) {
    WString text;
    if (!table.get_text(key, text)) {
        return false;
    }
    return convert_value(text, out);
}

}  // namespace foundation
