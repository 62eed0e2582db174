/*
 * Tracks a rest with two flags: begin sets both, the settling deadline and the mark of starts
 * made; frame_drawn clears settling and end clears both.
 */
#include "framework/foundation/app/Suspension.h"

#include "framework/platform/launcher/StartedPrograms.h"

namespace foundation {

void Suspension::begin(uint64_t now) {
    resting_ = true;
    settling_ = true;
    settling_end_ = now + kMostSettlingMs;
    starts_mark_ = platform::starts_made();
}

void Suspension::frame_drawn(bool at_rest, uint64_t now) {
    if (settling_ && (at_rest || now >= settling_end_)) {
        settling_ = false;
    }
}

bool Suspension::starts_over() const {
    return resting_ && platform::starts_made() != starts_mark_ &&
           !platform::start_runs_since(starts_mark_);
}

}  // namespace foundation
