#pragma once

#include "framework/foundation/messaging/MapiReleaser.h"
#include "framework/foundation/messaging/RowSet.h"

// Frees the rows of a table query when it goes away, if there are any.
using RowSetGuard = MapiReleaser<RowSet, free_rows>;
