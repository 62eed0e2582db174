#pragma once

#include <cstdint>

namespace platform {

// What a host window reports, in the phone's terms: screen coordinates of the
// phone and the phone's virtual-key codes. The window layer turns these into
// window messages.
class HostEventSink {
public:
    virtual ~HostEventSink() = default;
    virtual void on_pointer_move(int x, int y) = 0;
    virtual void on_pointer_down(int x, int y) = 0;
    virtual void on_pointer_up(int x, int y) = 0;
    // The pointer was taken away while pressed (focus lost): no release
    // position will come.
    virtual void on_pointer_lost() = 0;
    // repeat: the key is held and this is an automatic repeat.
    virtual void on_key(int virtual_key, bool down, bool repeat) = 0;
    virtual void on_char(char16_t unit) = 0;
    virtual void on_activate(bool active) = 0;
    // The window's pixels were lost (uncovered, shown again, restored): the
    // host needs the current frame once more.
    virtual void on_expose() = 0;
    virtual void on_close() = 0;
};

// The phone's virtual-key codes that hosts produce.
enum VirtualKey : int {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkInsert = 45,
    kVkDelete = 46,
    kVk0 = 48,
    kVkA = 65,
    kVkApps = 93,
    kVkNumpad0 = 96,
    kVkMultiply = 106,
    kVkAdd = 107,
    kVkSubtract = 109,
    kVkDecimal = 110,
    kVkDivide = 111,
    kVkF1 = 112,  // left soft key
    kVkF2 = 113,  // right soft key
    kVkF3 = 114,  // talk
    kVkF4 = 115,  // end
    kVkF6 = 117,  // volume up
    kVkF7 = 118,  // volume down
    kVkF8 = 119,  // star
    kVkF9 = 120,  // pound
};

}  // namespace platform
