#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/input/InputEvents.h"

namespace foundation {

// Follows one finger stroke for kinetic scrolling: whether the finger has
// left a small dead zone around the press point (so a tap that wobbles a
// little stays a tap), how far it moved since the previous sample (dragging),
// how fast it moved over the last quarter second (flinging), and how long it
// has been held still (long presses).
//
// Velocities are in pixels per second with the sign of the scroll that the
// motion asks for: a finger moving toward smaller y gives a positive velocity y.
class VelocityTracker {
public:
    // The dead zone follows the device's screen density.
    VelocityTracker();
    // For a given screen density step: 0, 1 (192 dpi and more) or 2 (384 dpi
    // and more).
    explicit VelocityTracker(uint8_t dpi_shift);

    // A press or a release. A press starts a new stroke at its position;
    // anything else is taken as a sample.
    void on_pointer(const PointerEvent& event);
    // A move, or a release through on_pointer. Ignored while the finger is
    // still inside the dead zone.
    void add_sample(const PointerEvent& event);
    // Counts the time the finger is held down inside the dead zone.
    void tick(double dt);

    // The newest sample minus the one before it; (0, 0) with fewer than two.
    Point last_delta() const;
    // The newest sample; (0, 0) without samples.
    Point last_position() const;

    double velocity_x() const { return velocity_x_; }
    double velocity_y() const { return velocity_y_; }
    // Seconds held inside the dead zone; -1.0 before a press and once the
    // finger has left the zone.
    double hold_time() const { return hold_time_; }
    // Whether the last event given to on_pointer was a press.
    bool pressed() const { return pressed_; }
    // Half the side of the square dead zone around the press point.
    int dead_zone() const { return kDeadZone << dpi_shift_; }

    static constexpr int kDeadZone = 10;
    static constexpr size_t kMaxSamples = 25;
    // Samples older than this (ms) no longer count for the velocity.
    static constexpr int kWindow = 250;
    // Below this span (ms) the samples are too close to give a velocity.
    static constexpr int kMinSpan = 50;

private:
    // The newest samples, oldest first, in a fixed ring: a stroke's frames
    // then never allocate.
    class Samples {
    public:
        void clear() { count_ = 0; }
        bool empty() const { return count_ == 0; }
        size_t size() const { return count_; }
        // Drops the oldest sample when the ring is full.
        void push_back(const PointerEvent& event) {
            if (count_ == slots_.size()) {
                pop_front();
            }
            slots_[(first_ + count_) % slots_.size()] = event;
            ++count_;
        }
        void pop_front() {
            first_ = (first_ + 1) % slots_.size();
            --count_;
        }
        const PointerEvent& operator[](size_t i) const {
            return slots_[(first_ + i) % slots_.size()];
        }
        const PointerEvent& front() const { return (*this)[0]; }
        const PointerEvent& back() const { return (*this)[count_ - 1]; }

    private:
        std::array<PointerEvent, kMaxSamples + 1> slots_{};
        size_t first_{0};
        size_t count_{0};
    };

    double velocity_x_{0.0};
    double velocity_y_{0.0};
    uint8_t dpi_shift_{0};
    double hold_time_{-1.0};
    PointerEvent press_;
    Samples samples_;
    bool pressed_{false};
};

}  // namespace foundation
