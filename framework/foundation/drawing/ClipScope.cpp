#include "framework/foundation/drawing/ClipScope.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"

ClipScope::ClipScope(Canvas& canvas, Point position, Size size)
    : canvas_(canvas),
      saved_top_left_(canvas.clip_top_left()),
      saved_bottom_right_(canvas.clip_bottom_right()) {
    ++canvas_.clip_depth_;
    const Point top_left{std::max(saved_top_left_.x, position.x),
                         std::max(saved_top_left_.y, position.y)};
    const Point bottom_right{std::min(saved_bottom_right_.x, position.x + size.width),
                             std::min(saved_bottom_right_.y, position.y + size.height)};
    canvas_.intersect_clip(top_left, bottom_right);
}

ClipScope::~ClipScope() {
    canvas_.clip_left_ = saved_top_left_.x;
    canvas_.clip_top_ = saved_top_left_.y;
    canvas_.clip_right_ = saved_bottom_right_.x;
    canvas_.clip_bottom_ = saved_bottom_right_.y;
    --canvas_.clip_depth_;
}
