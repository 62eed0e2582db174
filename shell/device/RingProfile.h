#pragma once

#include "shell/PanemoNamespace.h"

namespace panemo {

// The ring profile: 0 ring, 1 vibrate, 2 silent, kept by the phone's sound
// service as the sound of all events. On a device without the service the
// profile reads as silent and cannot be changed.
int ring_profile();
void set_ring_profile(int profile);

}  // namespace panemo
