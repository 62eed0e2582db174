/*
 * Keeps the timing and picture ownership that every transition shares, and maps skin keywords to
 * transition kinds. start moves both pictures' pixels in and sets the direction and the starting
 * progress; advance moves the progress towards the end, clamps it there, turns idle and frees the
 * pixels, while the subclasses' render reads progress, both surfaces and op.
 */
#include "framework/foundation/animation/VisibilityAnimation.h"

#include "framework/foundation/animation/FlipAnimation.h"
#include "framework/foundation/animation/PopAnimation.h"
#include "framework/foundation/animation/ScaleAnimation.h"
#include "framework/foundation/animation/SlideAnimation.h"
#include "framework/foundation/pixel_ops/BlendOps.h"
#include "framework/platform/display/Surface.h"

namespace foundation {

namespace {

// Moves the pixels of a surface into another, leaving the first without any.
void take_pixels(RenderSurface& into, RenderSurface* from) {
    // The old pixels are released into holder and dropped before any new ones arrive; with a null
    // source the surface is left empty.
    std::unique_ptr<platform::Surface> holder;
    into.release(holder);
    holder.reset();
    if (from) {
        from->release(holder);
        into.recreate(holder);
    }
}

}  // namespace

VisibilityAnimation::VisibilityAnimation(double speed)
    : speed(speed), op(std::make_unique<AlphaOp>(0)) {}

VisibilityAnimation::~VisibilityAnimation() = default;

void VisibilityAnimation::start(RenderSurface* from, int moving, RenderSurface* to) {
    take_pixels(from_surface, from);
    take_pixels(to_surface, to);
    direction = moving;
    progress = moving >= 1 ? 0.0 : 1.0;
}

void VisibilityAnimation::advance(double seconds) {
    // Five times the speed per second: at speed 1 a full run takes 0.2 s, at speed 0.5 it takes
    // 0.4 s.
    progress += speed * 5.0 * direction * seconds;
    if (direction > 0 && progress >= 1.0) {
        progress = 1.0;
        direction = 0;
    } else if (direction < 0 && progress <= 0.0) {
        progress = 0.0;
        direction = 0;
    }
    // An animation started with direction 0 also frees its pixels on its first advance.
    if (direction == 0) {
        take_pixels(from_surface, nullptr);
        take_pixels(to_surface, nullptr);
    }
}

std::unique_ptr<VisibilityAnimation> parse_visibility_animation(std::string_view text) {
    if (text == "scale") {
        return std::make_unique<ScaleAnimation>();
    }
    if (text == "pop") {
        return std::make_unique<PopAnimation>();
    }
    if (text == "flip") {
        return std::make_unique<FlipAnimation>();
    }
    constexpr std::string_view sides[] = {"right", "bottom", "left", "top"};
    for (int side = 0; side < 4; ++side) {
        if (text == sides[side]) {
            return std::make_unique<SlideAnimation>(side);
        }
    }
    return nullptr;
}

// Narrows UTF-16 to ASCII one unit at a time and hands the result to the narrow parser.
std::unique_ptr<VisibilityAnimation> parse_visibility_animation(WStringView text) {
    std::string ascii;
    for (const char16_t unit : text) {
        // No keyword has a character outside ASCII.
        if (unit > 0x7F) {
            return nullptr;
        }
        ascii += static_cast<char>(unit);
    }
    return parse_visibility_animation(std::string_view(ascii));
}

}  // namespace foundation
