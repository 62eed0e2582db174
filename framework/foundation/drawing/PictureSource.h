#pragma once

#include <memory>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/Size.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;
class PixelOp;

// The pixels behind one or more Pictures: a surface it owns and the name of
// the file it came from (empty for generated pictures). Shared through
// Picture handles; the last one deletes it.
class PictureSource {
public:
    // A null surface is taken as an empty one.
    PictureSource(WString name, std::unique_ptr<platform::Surface> surface);
    virtual ~PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // The surface's width and height.
    virtual Size size() const;

    // Draws the nine-patch (p0 .. p3, in picture units that read source pixel
    // coordinate >> shift) into the destination rectangle (position, size),
    // clipped to the canvas: borders keep their size, the middle is tiled.
    // Draws nothing unless p0 <= p1 < p2 <= p3 on both axes, p0 is not
    // negative and p3 lies within the surface's size << shift, so no points
    // make it read outside the surface. The flag is carried by pictures and
    // not used here.
    virtual void draw(const Canvas& canvas, Point position, Size size, Point p0, Point p1, Point p2,
                      Point p3, bool flag, int shift, const PixelOp& op) const;

    // Turns the pixels into a mask: every pixel but the key keeps only its
    // red bits and the solid bit. Every picture sharing the source sees it.
    virtual void to_mask();

    virtual const WString& name() const;

    // The pixels, for operations that read a second picture (MaskBlendOp).
    const platform::Surface& surface() const { return *surface_; }

    // Whether a nine-patch with these points and shift reads only pixels of a
    // surface of this size and has a middle to tile on both axes.
    static bool points_fit(Size size, Point p0, Point p1, Point p2, Point p3, int shift);

private:
    WString name_;
    std::unique_ptr<platform::Surface> surface_;
};

// Shifts above this are refused: they would only magnify a picture beyond
// any screen.
constexpr int kMaxPictureShift = 16;

}  // namespace foundation
