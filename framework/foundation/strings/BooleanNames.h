#pragma once

#include <span>

#include "framework/platform/text/WString.h"

namespace foundation {

// The names a boolean is written and read as. Writing takes the first row
// with the value, so the text written is always "true" or "false"; reading
// accepts any row's name, exactly as spelled.
struct BooleanName {
    bool value{false};
    WStringView name;
};

// The rows in order: true, false, True, False, TRUE, FALSE, 1, 0.
std::span<const BooleanName> boolean_names();

// "true" or "false".
WStringView bool_name(bool value);

// True when the whole text equals one of the names; value is then the first
// equal row's value. On false value is untouched.
bool bool_from_name(WStringView text, bool& value);

}  // namespace foundation
