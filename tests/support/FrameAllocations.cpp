/*
 * Drives an application through a fixed script of frames and pointer input and reports how many
 * heap allocations each phase makes. measure() runs uncounted build frames, then settling,
 * resting, a press and a drag, each wrapped in its own AllocationCounter. run() is the only place
 * time moves: each frame ticks and paints, then advances time_ms_, which stamps every pointer
 * event sent before the next frame. counted_ totals the frames that counted_frames() runs across
 * all phases.
 */
#include "tests/support/FrameAllocations.h"

#include "framework/foundation/app/Application.h"
#include "framework/foundation/input/InputEvents.h"
#include "tests/support/AllocationCounter.h"

using namespace foundation;

namespace {

// 50 ms a frame, so 20 frames a second; tick() takes it in seconds (0.05).
constexpr int kFrameMs = 50;
// Long enough for any transition, fade, fling or spring-back to end.
constexpr int kSettleFrames = 40;
constexpr int kRestFrames = 10;
constexpr int kHoldFrames = 10;
// The drag: this many frames each way, moving this far a frame.
constexpr int kDragFrames = 6;
constexpr int kDragStep = 14;

}  // namespace

FrameAllocations FrameAllocationProbe::measure(Point list_point) {
    run(kBuildFrames);
    // Frames run earlier, through measure() or run(), are not part of this count.
    counted_ = 0;
    FrameAllocations counts;
    counts.settling = counted_frames(kSettleFrames);
    counts.resting = counted_frames(kRestFrames);
    counts.press = press(list_point);
    counts.drag = drag(list_point);
    // Counted frames: 40 settling, 10 resting, 20 press (10 held, 10 after), 59 drag (1 + 3×6 +
    // 40), so 129.
    counts.frames = counted_;
    return counts;
}

void FrameAllocationProbe::run(int frames) {
    for (int i = 0; i < frames; ++i) {
        app_.tick(kFrameMs / 1000.0);
        app_.paint(screen_);
        time_ms_ += kFrameMs;
    }
}

size_t FrameAllocationProbe::counted_frames(int frames) {
    const AllocationCounter counter;
    run(frames);
    counted_ += frames;
    return counter.count();
}

// The counter here spans the inner counted_frames() calls, so its count is the whole press; the
// inner counts are dropped.
size_t FrameAllocationProbe::press(Point at) {
    const AllocationCounter counter;
    pointer_button(at, true, false);
    counted_frames(kHoldFrames);
    pointer_button(at, false, true);
    counted_frames(kRestFrames);
    return counter.count();
}

size_t FrameAllocationProbe::drag(Point from) {
    const AllocationCounter counter;
    Point at = from;
    pointer_button(at, true, false);
    counted_frames(1);
    // The finger goes 84 px up, back down, then up again; it is still moving when released, so the
    // list can fling.
    for (const int step : {-kDragStep, kDragStep, -kDragStep}) {
        for (int i = 0; i < kDragFrames; ++i) {
            at.y += step;
            pointer_move(at);
            counted_frames(1);
        }
    }
    // Released without cancelling, unlike the press, so the list sees a real release.
    pointer_button(at, false, false);
    counted_frames(kSettleFrames);
    return counter.count();
}

void FrameAllocationProbe::pointer_button(Point at, bool pressed, bool cancelled) {
    app_.on_pointer_button(PointerEvent{at.x, at.y, time_ms_, 0, pressed, cancelled});
}

void FrameAllocationProbe::pointer_move(Point at) {
    app_.on_pointer_move(PointerEvent{at.x, at.y, time_ms_, 0, false, false});
}
