#pragma once

#include "framework/foundation/messaging/MapiReleaser.h"
#include "framework/foundation/messaging/PropValue.h"

// Frees a buffer the messaging subsystem handed over when it goes away.
using MapiBufferGuard = MapiReleaser<PropArray, mapi_free_buffer>;
