#include "framework/foundation/animation/FlipAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/foundation/pixel_ops/CopyOps.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// Nearer than this to the eye (or behind it) a corner cannot be projected;
// the flip's own pictures never get there, a much taller old picture could.
constexpr double kNearest = 1e-6;
// Coordinates far off the canvas are cut to this before they become
// integers, so that no conversion can overflow.
constexpr double kFar = 1e7;

FlipAnimation::Geometry measure(Size picture, int half_width, int half_height) {
    const double hy = half_height;
    FlipAnimation::Geometry g;
    g.left_x = -half_width / hy;
    g.right_x = (picture.width - half_width) / hy;
    g.y = (picture.height / 2 - half_height) / hy;
    g.depth = 2.0;
    g.half_height = picture.height * 0.5 / hy;
    return g;
}

double mix(double a, double b, double p) {
    return a * (1.0 - p) + b * p;
}

int to_pixel(double value) {
    return static_cast<int>(std::clamp(value, -kFar, kFar));
}

}  // namespace

FlipAnimation::FlipAnimation() : VisibilityAnimation(0.5) {}

std::unique_ptr<VisibilityAnimation> FlipAnimation::clone() const {
    return std::make_unique<FlipAnimation>();
}

void FlipAnimation::start(RenderSurface* from, int moving, RenderSurface* to) {
    VisibilityAnimation::start(from, moving, to);
    const Size size = to_surface.surface_size();
    const int hx = size.width / 2;
    const int hy = size.height / 2;
    has_geometry_ = hy > 0;
    if (has_geometry_) {
        from_geometry_ = measure(from_surface.surface_size(), hx, hy);
        to_geometry_ = measure(size, hx, hy);
    }
}

void FlipAnimation::render(const Canvas& canvas, Point origin) const {
    const Size size = to_surface.surface_size();
    if (!has_geometry_ || size.width < 1 || size.height < 1) {
        return;
    }
    const double p = progress;
    const Geometry& a = from_geometry_;
    const Geometry& b = to_geometry_;
    const double left_x = mix(a.left_x, b.left_x, p);
    const double right_x = mix(a.right_x, b.right_x, p);
    const double y = mix(a.y, b.y, p);
    const double depth = mix(a.depth, b.depth, p);
    const double half = mix(a.half_height, b.half_height, p);
    const double turn_y = half * std::cos(p * std::numbers::pi);
    const double turn_z = half * std::sin(p * std::numbers::pi);

    const double w = size.width;
    const double h = size.height;
    const auto edge = [&](double edge_y, double edge_z) {
        return Edge{h * left_x / edge_z + w * 0.5, h * right_x / edge_z + w * 0.5,
                    h * edge_y / edge_z + h * 0.5, edge_z};
    };
    if (depth - std::abs(turn_z) < kNearest) {
        return;
    }
    Edge top = edge(y - turn_y, depth - turn_z);
    Edge bottom = edge(y + turn_y, depth + turn_z);
    // Past edge-on the back faces the viewer: the new picture, whose rows
    // run from the former bottom edge, which now lies on top.
    if (top.y > bottom.y) {
        std::swap(top, bottom);
        draw_rows(canvas, origin, top, bottom, to_surface);
    } else {
        draw_rows(canvas, origin, top, bottom, from_surface);
    }
}

void FlipAnimation::draw_rows(const Canvas& canvas, Point origin, const Edge& top,
                              const Edge& bottom, const RenderSurface& picture) const {
    platform::Surface* target = canvas.surface();
    const platform::Surface* source = picture.surface();
    const double height = bottom.y - top.y;
    if (!target || !source || source->width < 1 || source->height < 1 || height <= 0.0) {
        return;
    }
    // Rows and columns relative to the origin that may be written: the
    // node's rectangle, the canvas's clip and its surface.
    const Size size = to_surface.surface_size();
    const auto low = [](int clip, int64_t at) {
        return static_cast<int>(std::max<int64_t>({0, int64_t{clip} - at, -at}));
    };
    const auto high = [](int node_end, int clip, int surface_end, int64_t at) {
        return static_cast<int>(
            std::min<int64_t>({node_end, int64_t{clip} - at, int64_t{surface_end} - at}));
    };
    const int row_low = std::max(low(canvas.clip_top(), origin.y), to_pixel(std::ceil(top.y)));
    const int row_high = std::min(high(size.height, canvas.clip_bottom(), target->height, origin.y),
                                  to_pixel(std::ceil(bottom.y)));
    const int column_low = low(canvas.clip_left(), origin.x);
    const int column_high = high(size.width, canvas.clip_right(), target->width, origin.x);
    const CopyOp copy;
    for (int row = row_low; row < row_high; ++row) {
        const double t = std::clamp((row - top.y) / height, 0.0, 1.0);
        const int left = to_pixel(mix(top.left, bottom.left, t));
        const int span = to_pixel(mix(top.right, bottom.right, t)) - left;
        const int first = std::max(left, column_low);
        const int end = std::min(left + span, column_high);
        if (span < 1 || first >= end) {
            continue;
        }
        // v / z and 1 / z run linearly across the screen; v does not.
        const double v = (t / bottom.depth) / ((1.0 - t) / top.depth + t / bottom.depth);
        const int source_row =
            std::clamp(static_cast<int>(v * source->height), 0, source->height - 1);
        const int step = static_cast<int>((int64_t{source->width} << 10) / span);
        uint16_t* out = target->row(origin.y + row) + origin.x + first;
        copy.copy_span_scaled(out, out + (end - first), source->row(source_row),
                              (first - left) * step, step, source_row);
    }
}

}  // namespace foundation
