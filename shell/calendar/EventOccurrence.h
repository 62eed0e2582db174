#pragma once

#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// One coming occurrence of an appointment, as the calendar screen lists it.
struct EventOccurrence {
    DateTime start;
    DateTime end;
    WString subject;
    bool all_day{false};
};

}  // namespace panemo
