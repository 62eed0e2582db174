#pragma once

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"

namespace platform {
class Surface;
}

namespace foundation {

class Canvas;
class FillOp;
class PixelOp;

// The raster loops: each clips a whole rectangle against the destination
// canvas's clip and surface (and the source surface), then calls its
// operation once per row with the row's span. Nothing happens when the
// canvas has no surface.

// Fills the rectangle (position, size) of the destination.
void fill(const Canvas& destination, Point position, Size size, const FillOp& op);

// Copies the source rectangle (source_position, source_size) to position.
// Parts cut from the source rectangle at the left or top (negative source
// coordinates) or from the destination move the other side along with them.
void blit(const Canvas& destination, Point position, const platform::Surface& source,
          Point source_position, Size source_size, const PixelOp& op);

// Scales the source rectangle to the destination rectangle (position, size)
// by nearest-pixel sampling in 10.10 fixed point. Draws nothing unless the
// destination size is positive and the source rectangle lies wholly inside
// the source surface.
void stretch_blit(const Canvas& destination, Point position, Size size,
                  const platform::Surface& source, Point source_position, Size source_size,
                  const PixelOp& op);

}  // namespace foundation
