#pragma once

#include <cstddef>

#include "framework/platform/text/WString.h"

namespace foundation {

// Places a call on the device (recorded in its journal as "call <number>");
// false when the device has no phone (device.conf "phone = 0").
bool make_phone_call(WStringView number);

// Opens an address in the device's browser (\Windows\iexplore.exe, started
// through the launcher); false when the browser cannot be started.
bool open_url(WStringView address);

// The device's OEM text (device.conf "oem_info"), at most 1024 characters.
WString get_oem_info();

// The device's description in query-string form, keys in this order:
// v=1, &OSmajor=, &OSminor=, &OSbuild=, &OSplatform=, &OSname= (the profile's
// OS), &RAMtotal=, &RAMfree= (the host's memory in MB), &sx=, &sy=, &dpi= (the
// screen), for each storage card n from 0 in the order find_drives reports
// them &cardn=, &cardntotal=, &cardnfree= (path, sizes in MB), &OEM= and,
// when the profile has a platform type, &PFtype=.
WString get_device_info();

// The device's emergency numbers as the phone's shell hands them over: zero-
// terminated strings one after another, ended by an empty one, into a buffer
// of `units` code units (zero-filled first). 0 on success.
int query_emergency_numbers(WChar* buffer, size_t units);

}  // namespace foundation
