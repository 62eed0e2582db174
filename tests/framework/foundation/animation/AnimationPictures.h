#pragma once

#include <cstdint>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/pixel_ops/FillOps.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

// Pictures and pixel reading for the transition tests.

// The surface resized and filled with one colour.
inline RenderSurface& make_picture(RenderSurface& picture, Size size, uint16_t colour) {
    picture.recreate(size);
    picture.fill({0, 0}, size, SolidFillOp(colour));
    return picture;
}

// Each row in its own colour: row r is r + 1, so that a flipped picture
// shows which way its rows run.
inline RenderSurface& make_striped_picture(RenderSurface& picture, Size size) {
    picture.recreate(size);
    for (int row = 0; row < size.height; ++row) {
        picture.fill({0, row}, {size.width, 1}, SolidFillOp(static_cast<uint16_t>(row + 1)));
    }
    return picture;
}

inline uint16_t pixel_at(const Canvas& canvas, int x, int y) {
    return canvas.surface()->row(y)[x];
}

// How many pixels differ from 0 (the colour a new surface starts with).
inline int drawn_pixels(const Canvas& canvas) {
    int count = 0;
    const platform::Surface& surface = *canvas.surface();
    for (int y = 0; y < surface.height; ++y) {
        for (int x = 0; x < surface.width; ++x) {
            count += surface.row(y)[x] != 0;
        }
    }
    return count;
}

}  // namespace foundation
