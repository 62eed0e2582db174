#pragma once

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"

namespace pellow {

// The other party of a message as the store names it: a display name and an
// address (the phone number, or an alphanumeric sender). Either may be empty.
struct Party {
    WString name;
    WString address;

    bool operator==(const Party&) const = default;
};

}  // namespace pellow
