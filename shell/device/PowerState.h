#pragma once

#include <cstdint>

#include "shell/PanemoNamespace.h"

namespace panemo {

// The main battery as the battery icon shows it: level 0.0 (empty) to 1.0
// (full) and the platform's battery flag bits unchanged (8 charging, 4
// critical, 2 low, 1 high, 0x80 no battery, 0xFF unknown).
//
// A level the platform does not know (255) reads as 0.0 with the flags
// kept, so the icon shows an empty bar rather than one drawn 2.55 times its
// length; the flags tell it apart from a really empty battery.
struct BatteryState {
    double level{0.0};
    uint8_t flags{0};
};

BatteryState battery_state();

// Used fractions, 0.0 to 1.0, of the physical and the virtual memory.
struct MemoryLoad {
    double physical{0.0};
    double virtual_memory{0.0};
};

MemoryLoad memory_load();

}  // namespace panemo
