#pragma once

#include <cstdint>

#include "framework/platform/text/WString.h"

namespace platform {

// The phone's sound settings service: the sound of an event. Only the event
// that stands for all sounds (0) is kept. A device whose profile says
// "sound_service = 0" has no such service: available() is false and every
// call fails, as on a phone whose shell library lacks the two functions.
enum class SoundType : uint32_t { On = 0, File = 1, Vibrate = 2, None = 3 };

inline constexpr uint32_t kSoundEventAll = 0;

struct SoundFile {
    WString path;          // at most 260 units on the phone
    WString display_name;  // likewise
    SoundType type{SoundType::On};
};

bool sound_service_available();
// False for another event, a missing service or an unreadable state.
bool get_sound(uint32_t event, SoundFile& out);
bool set_sound(uint32_t event, const SoundFile& sound);

}  // namespace platform
