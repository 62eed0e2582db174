#pragma once

#include <memory>
#include <optional>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/core/SharedPtr.h"
#include "framework/foundation/core/Size.h"
#include "framework/foundation/drawing/PictureSource.h"
#include "framework/platform/display/Surface.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class Canvas;
class PixelOp;
class RenderSurface;

// A cheap value that draws a shared pixel source at any size. Four points
// split the source into a nine-patch: along each axis the start border is
// p0 .. p1, the middle p1 .. p2 and the end border p2 .. p3; borders keep
// their size and the middle is tiled. The points are in the picture's own
// units: the source holds the picture at 1 / 2^shift of its size and drawing
// reads source pixel (coordinate >> shift), an integer zoom. Copies share the
// source.
//
// Every picture that is not the default one has p0 <= p1 < p2 <= p3 on both
// axes within its source (see make): the middle is never empty, because
// drawing at any size gives it at least one pixel to tile.
class Picture {
public:
    // All points (0, 0), shift 0, flag false, sharing the process-wide empty
    // 1 x 1 source. It draws nothing.
    Picture();

    // A picture with checked points: nothing for a null source, a negative or
    // too large shift, or points that are out of order, leave an empty middle
    // (p1 == p2) on an axis, or reach outside the source's size << shift.
    static std::optional<Picture> make(SharedPtr<PictureSource> source, Point p0, Point p1,
                                       Point p2, Point p3, int shift = 0, bool flag = false);

    // Draws the picture into the rectangle (position, size) of the canvas.
    void draw(const Canvas& canvas, Point position, Size size, const PixelOp& op) const;

    Point p0() const { return p0_; }
    Point p1() const { return p1_; }
    Point p2() const { return p2_; }
    Point p3() const { return p3_; }
    int shift() const { return shift_; }
    // Set by the skin reader; drawing does not use it.
    bool flag() const { return flag_; }
    const SharedPtr<PictureSource>& source() const { return source_; }
    // The outer extent, p3 - p0.
    Size size() const { return {p3_.x - p0_.x, p3_.y - p0_.y}; }

    // Equal points, the same source object and the same shift (the flag is
    // not compared).
    friend bool operator==(const Picture& a, const Picture& b);

private:
    Picture(SharedPtr<PictureSource> source, Point p0, Point p1, Point p2, Point p3, int shift,
            bool flag);

    SharedPtr<PictureSource> source_;
    Point p0_;
    Point p1_;
    Point p2_;
    Point p3_;
    int shift_{0};
    bool flag_{false};
};

// Wraps a new surface (taking it) in an unnamed source: p0 = p1 = (0, 0),
// p2 = p3 = its size, so it is tiled over whatever size it is drawn at and
// copied once at its own size. A null or empty surface gives the default
// picture.
Picture make_picture(std::unique_ptr<platform::Surface> surface);

// Loads path + ".bmp" (a device path; the extension is always appended) as a
// picture like make_picture's, with a source named path. A file that is
// missing or not a 16-bit BMP is logged as "load_565 <path> is not 16bit
// bitmap" and gives the default picture.
Picture load_565(WStringView path);

}  // namespace foundation
