#pragma once

#include "framework/skin/SkinNamespace.h"

namespace foundation {
struct PointerEvent;
}

namespace skin {

class VList;
struct VListState;

// How a kinetic list moves under the finger and after it: the content
// follows a drag (more and more reluctantly beyond either end), a release
// flings it on with the finger's speed, the speed brakes away, and content
// left beyond an end springs back to it.
//
// Stateless: the scroll position, the speed and the finger's tracker live in
// the list's state.
class VListMotion {
public:
    // Moves the content with the finger's last step.
    static void drag(VList& list, VListState& state);
    // The speed the list keeps when the finger lets go: the finger's own,
    // capped, or none when the content lies beyond an end.
    static void fling(VList& list, VListState& state);
    // Slows the list down: harder while a finger holds it, and harder the
    // further the content lies beyond an end.
    static void brake(VList& list, VListState& state, double seconds);
    // Once the list rests, content beyond an end moves back to it at a
    // steady speed.
    static void spring_back(VList& list, VListState& state, double seconds);
};

}  // namespace skin
