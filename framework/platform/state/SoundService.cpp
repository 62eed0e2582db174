/*
 * Keeps the sound of the all-events entry as two device state values: the type as the DWORD
 * "SoundType" and the path as the string "SoundFile". Both calls are refused unless the profile's
 * "sound_service" is non-zero, and it defaults to 1.
 */
#include "framework/platform/state/SoundService.h"

#include "framework/platform/device/Device.h"
#include "framework/platform/state/DeviceStateValues.h"

namespace platform {

bool sound_service_available() {
    return Device::current().config().get_int("sound_service", 1) != 0;
}

bool get_sound(uint32_t event, SoundFile& out) {
    if (event != kSoundEventAll || !sound_service_available()) {
        return false;
    }
    const uint32_t type = read_device_dword(u"SoundType").value_or(0);
    SoundFile sound;
    // A stored type outside 0-3 reads as On, and a missing one reads as 0, which is also On. A
    // missing path reads as empty, so get_sound succeeds even when nothing was ever written. The
    // fresh SoundFile replaces out whole, so its display_name ends up empty.
    sound.type = type <= 3 ? static_cast<SoundType>(type) : SoundType::On;
    sound.path = read_device_string(u"SoundFile").value_or(WString());
    out = std::move(sound);
    return true;
}

bool set_sound(uint32_t event, const SoundFile& sound) {
    if (event != kSoundEventAll || !sound_service_available()) {
        return false;
    }
    // The type is written before the path; if that write fails, the stored path is left as it was.
    return write_device_dword(u"SoundType", static_cast<uint32_t>(sound.type)) &&
           write_device_string(u"SoundFile", sound.path);
}

}  // namespace platform
