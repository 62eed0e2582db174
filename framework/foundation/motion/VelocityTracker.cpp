#include "framework/foundation/motion/VelocityTracker.h"

#include <cstdlib>

#include "framework/foundation/app/ScreenInfo.h"

namespace foundation {

VelocityTracker::VelocityTracker()
    : VelocityTracker(static_cast<uint8_t>(get_screen_info().dpi_scale)) {}

VelocityTracker::VelocityTracker(uint8_t dpi_shift) : dpi_shift_(dpi_shift) {}

void VelocityTracker::on_pointer(const PointerEvent& event) {
    if (event.pressed) {
        press_ = event;
        hold_time_ = 0.0;
        velocity_x_ = 0.0;
        velocity_y_ = 0.0;
        samples_.clear();
        samples_.push_back(event);
    } else {
        add_sample(event);
    }
    pressed_ = event.pressed;
}

void VelocityTracker::add_sample(const PointerEvent& event) {
    if (hold_time_ != -1.0) {
        const int zone = dead_zone();
        if (std::abs(int64_t{event.x} - press_.x) < zone &&
            std::abs(int64_t{event.y} - press_.y) < zone) {
            return;
        }
    }
    hold_time_ = -1.0;
    samples_.push_back(event);
    if (samples_.size() > kMaxSamples) {
        samples_.pop_front();
    }
    // The newest sample is the event itself, whose own span is 0, so the
    // trimming always leaves at least that one.
    while (int64_t{event.time} - samples_.front().time > kWindow) {
        samples_.pop_front();
    }
    const int64_t span = int64_t{event.time} - samples_.front().time;
    if (span < kMinSpan) {
        velocity_x_ = 0.0;
        velocity_y_ = 0.0;
        return;
    }
    const PointerEvent& oldest = samples_.front();
    // Whole pixels per second, truncated toward zero like the phone's integer
    // arithmetic; 64 bits so that no coordinate can overflow the product.
    velocity_x_ = static_cast<double>((int64_t{oldest.x} - event.x) * 1000 / span);
    velocity_y_ = static_cast<double>((int64_t{oldest.y} - event.y) * 1000 / span);
}

void VelocityTracker::tick(double dt) {
    if (pressed_ && hold_time_ >= 0.0) {
        hold_time_ += dt;
    }
}

Point VelocityTracker::last_delta() const {
    if (samples_.size() < 2) {
        return {};
    }
    return Point{samples_.back().x, samples_.back().y} -
           Point{samples_[samples_.size() - 2].x, samples_[samples_.size() - 2].y};
}

Point VelocityTracker::last_position() const {
    if (samples_.empty()) {
        return {};
    }
    return {samples_.back().x, samples_.back().y};
}

}  // namespace foundation
