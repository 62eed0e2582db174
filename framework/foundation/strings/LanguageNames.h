#pragma once

#include "framework/platform/text/WString.h"

namespace foundation {

// The upper-case English name of the device's language ("ENGLISH"), and its
// two-letter code when asked; empty for identifiers the table does not name.
WString language_name(WString* code = nullptr);
// The same lookup for a given language identifier (the low 10 bits count).
WString language_name_of(unsigned language_id, WString* code = nullptr);

}  // namespace foundation
