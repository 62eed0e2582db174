#pragma once

#include "framework/foundation/mapi/MapiReleaser.h"
#include "framework/foundation/mapi/PropValue.h"

namespace foundation {

// Frees a buffer the messaging subsystem handed over when it goes away.
using MapiBufferGuard = MapiReleaser<PropArray, mapi_free_buffer>;

}  // namespace foundation
