#pragma once

#include "framework/foundation/mapi/MapiReleaser.h"
#include "framework/foundation/mapi/RowSet.h"

namespace foundation {

// Frees the rows of a table query when it goes away, if there are any.
using RowSetGuard = MapiReleaser<RowSet, free_rows>;

}  // namespace foundation
