/*
 * Holds the fixed table of boolean spellings and looks it up by linear scan: writing takes the
 * first row with the value, reading the first row whose name matches exactly.
 */
#include "framework/foundation/strings/BooleanNames.h"

#include <array>

namespace foundation {

namespace {

constexpr std::array<BooleanName, 8> kBooleanNames = {{
    {true, u"true"},
    {false, u"false"},
    {true, u"True"},
    {false, u"False"},
    {true, u"TRUE"},
    {false, u"FALSE"},
    {true, u"1"},
    {false, u"0"},
}};

}  // namespace

std::span<const BooleanName> boolean_names() {
    return kBooleanNames;
}

WStringView bool_name(bool value) {
    for (const BooleanName& row : kBooleanNames) {
        if (row.value == value) {
            return row.name;
        }
    }
    // Both values have rows, so the loop always returns before this point.
    return {};
}

bool bool_from_name(WStringView text, bool& value) {
    for (const BooleanName& row : kBooleanNames) {
        if (row.name == text) {
            value = row.value;
            return true;
        }
    }
    return false;
}

}  // namespace foundation
