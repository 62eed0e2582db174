/*
 * Maps the sound of all events to a profile number and back.
 */
#include "shell/device/RingProfile.h"

#include "framework/foundation/core/Log.h"
#include "framework/platform/state/SoundService.h"

namespace panemo {

using platform::SoundType;

int ring_profile() {
    if (!platform::sound_service_available()) {
        // Without the sound service, the profile reads as silent (2).
        return 2;
    }
    platform::SoundFile sound;
    platform::get_sound(platform::kSoundEventAll, sound);
    log_stream() << "SndGetSound " << static_cast<int>(sound.type);
    switch (sound.type) {
        case SoundType::None:
            return 2;
        case SoundType::Vibrate:
            return 1;
        default:
            // Any sound type other than none or vibrate reads as ring.
            return 0;
    }
}

void set_ring_profile(int profile) {
    if (!platform::sound_service_available()) {
        return;
    }
    platform::SoundFile sound;
    // Any profile other than 1 or 2, including out-of-range numbers, sets ring.
    sound.type = profile == 1 ? SoundType::Vibrate : profile == 2 ? SoundType::None : SoundType::On;
    platform::set_sound(platform::kSoundEventAll, sound);
}

}  // namespace panemo
