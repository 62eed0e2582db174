#pragma once

#include <vector>

#include "framework/foundation/core/Size.h"

namespace platform {
class Surface;
}

namespace foundation {

// The process-wide surface every text is rendered in before it is copied to
// its target. It is kept while it is at least as wide and as high as the
// text rectangle; otherwise it is replaced by one of exactly the requested
// size. Null when a new one cannot be made. GUI thread only.
platform::Surface* text_scratch_surface(Size size);

// The current scratch surface's size, (0, 0) before the first text.
Size text_scratch_size();

// The process-wide vector a text's extents (Font::measure) are measured into
// while its lines are made; it keeps its capacity, so measuring a text again
// does not allocate. Its content is the last caller's. GUI thread only.
std::vector<int>& text_scratch_extents();

}  // namespace foundation
