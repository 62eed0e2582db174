#include "framework/platform/clock/VirtualClock.h"

namespace platform {

void VirtualClock::advance_to(uint64_t time) {
    uint64_t current = now_.load();
    // Another thread may advance meanwhile; time only ever moves forward.
    while (current < time && !now_.compare_exchange_weak(current, time)) {
    }
}

}  // namespace platform
