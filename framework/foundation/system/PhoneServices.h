#pragma once

#include <cstddef>

#include "framework/platform/text/WString.h"

// Places a call on the device (recorded in its journal); false when the device
// has no phone.
bool make_phone_call(WStringView number);

// The device's emergency numbers as the phone's shell hands them over: zero-
// terminated strings one after another, ended by an empty one, into a buffer
// of `units` code units (zero-filled first). 0 on success.
int query_emergency_numbers(WChar* buffer, size_t units);
