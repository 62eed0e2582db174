#include "framework/platform/locale/LocalTime.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <string>

#include "framework/platform/device/Device.h"

namespace platform {
namespace {

// What the cached zone was made from; any difference reloads it.
struct ZoneKey {
    unsigned generation = 0;
    std::string name;
    std::string host_tz;
    bool operator==(const ZoneKey&) const = default;
};

std::mutex g_zone_mutex;
std::optional<ZoneKey> g_zone_key;
std::shared_ptr<const TimeZone> g_zone;

ZoneKey current_key() {
    ZoneKey key;
    key.generation = Device::generation();
    key.name = Device::current().config().get_string("time_zone");
    if (key.name.empty()) {
        // The host's zone follows TZ; "unset" differs from every value TZ can hold.
        const char* tz = std::getenv("TZ");
        key.host_tz = tz ? std::string("=") + tz : "unset";
    }
    return key;
}

}  // namespace

std::shared_ptr<const TimeZone> device_time_zone() {
    ZoneKey key = current_key();
    std::lock_guard lock(g_zone_mutex);
    if (g_zone && g_zone_key == key) {
        return g_zone;
    }
    std::optional<TimeZone> zone = key.name.empty() ? TimeZone::host() : TimeZone::named(key.name);
    g_zone = std::make_shared<const TimeZone>(zone ? *zone : TimeZone::utc());
    g_zone_key = std::move(key);
    return g_zone;
}

int64_t local_from_utc(int64_t unix_seconds) {
    // Far enough out to mean "the end of time" yet safe to add an offset to.
    constexpr int64_t limit = int64_t{1} << 59;
    unix_seconds = std::clamp(unix_seconds, -limit, limit);
    return unix_seconds + device_time_zone()->at_utc(unix_seconds).utc_offset;
}

int64_t utc_from_local(int64_t local_seconds) {
    return device_time_zone()->local_to_utc(local_seconds);
}

TimeZoneInformation time_zone_information(int64_t unix_seconds) {
    const auto zone = device_time_zone();
    const TimeZone::Rules rules = zone->rules_at(unix_seconds);
    TimeZoneInformation info;
    info.bias = -rules.standard_offset / 60;
    info.daylight_bias = -(rules.daylight_offset - rules.standard_offset) / 60;
    if (rules.has_daylight) {
        info.state =
            zone->at_utc(unix_seconds).daylight ? TimeZoneState::daylight : TimeZoneState::standard;
    }
    return info;
}

}  // namespace platform
