#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/mapi/MapiStore.h"
#include "framework/foundation/mapi/MessagingSession.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Walks the session's stores one table row at a time, opening each, adding
// its display name to `names` when given and logging "Store name: <name>".
// Stops at the first store whose name equals `wanted` without regard to case
// and hands it over in `out`. With an empty `wanted` every store is listed
// and none is handed over. A row without the store's entry id fails the walk
// with mapi::kElementNotFound; a wanted store that is missing gives
// mapi::kNotFound.
HResult find_message_store(MessagingSession& session, WStringView wanted,
                           std::vector<WString>* names, std::unique_ptr<MapiStore>& out);

// The display names of the device's stores, in table order; empty when the
// messaging subsystem cannot be used.
std::vector<WString> list_message_stores();

}  // namespace foundation
