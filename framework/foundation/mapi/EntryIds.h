#pragma once

#include <cstdint>
#include <optional>

#include "framework/foundation/mapi/MapiTypes.h"

namespace foundation {

// What an entry id names.
enum class EntryKind : uint8_t { Store = 1, Folder = 2, Message = 3 };

// Entry ids are opaque to their users; inside they carry what they name and
// its row id in the message database, which is never reused.
EntryId make_entry_id(EntryKind kind, int64_t row);
// The row id an entry id of that kind names; nothing for anything else.
std::optional<int64_t> entry_id_row(const EntryId& id, EntryKind kind);

}  // namespace foundation
