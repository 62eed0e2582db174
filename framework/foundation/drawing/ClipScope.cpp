#include "framework/foundation/drawing/ClipScope.h"

#include <algorithm>
#include <cstdint>

#include "framework/foundation/drawing/Canvas.h"

namespace foundation {

ClipScope::ClipScope(Canvas& canvas, Point position, Size size)
    : canvas_(canvas),
      saved_top_left_(canvas.clip_top_left()),
      saved_bottom_right_(canvas.clip_bottom_right()) {
    ++canvas_.clip_depth_;
    const Point top_left{std::max(saved_top_left_.x, position.x),
                         std::max(saved_top_left_.y, position.y)};
    // In 64 bits, so that a huge position or size cannot overflow; the
    // result lies between the smallest int and the old clip's end.
    const auto end = [](int clip_end, int start, int length) {
        return static_cast<int>(std::clamp<int64_t>(int64_t{start} + length, INT32_MIN, clip_end));
    };
    const Point bottom_right{end(saved_bottom_right_.x, position.x, size.width),
                             end(saved_bottom_right_.y, position.y, size.height)};
    canvas_.intersect_clip(top_left, bottom_right);
}

ClipScope::~ClipScope() {
    canvas_.clip_left_ = saved_top_left_.x;
    canvas_.clip_top_ = saved_top_left_.y;
    canvas_.clip_right_ = saved_bottom_right_.x;
    canvas_.clip_bottom_ = saved_bottom_right_.y;
    --canvas_.clip_depth_;
}

}  // namespace foundation
