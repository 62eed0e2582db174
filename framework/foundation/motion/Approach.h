#pragma once

#include <type_traits>

namespace foundation {

// Helpers of the scrolling physics.

// Moves value one step towards target. When the step reaches or passes the
// target (or value already equals it), value becomes target exactly and the
// result is true.
template <typename T>
bool approach(T& value, std::type_identity_t<T> target, std::type_identity_t<T> step) {
    bool reached;
    if (value < target) {
        value += step;
        reached = value > target;
    } else {
        value -= step;
        reached = value < target;
    }
    if (reached) {
        value = target;
    }
    return reached;
}

template <typename T>
T abs_value(T x) {
    return x < 0 ? -x : x;
}

}  // namespace foundation
