// Zone files and POSIX rules come from the host and the device profile: any
// bytes must either be refused or give a zone whose lookups stay in range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/platform/locale/TimeZone.h"

namespace {

void probe(const platform::TimeZone& zone) {
    constexpr int64_t instants[] = {INT64_MIN,     -(int64_t{1} << 40), -1,       0, 1'616'893'200,
                                    4'102'444'800, int64_t{1} << 40,    INT64_MAX};
    for (const int64_t instant : instants) {
        const auto period = zone.at_utc(instant);
        if (period.utc_offset < -26 * 3600 || period.utc_offset > 26 * 3600) {
            std::abort();
        }
        zone.local_to_utc(instant);
        zone.rules_at(instant);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto zone = platform::TimeZone::from_tzif(bytes)) {
        probe(*zone);
    }
    if (const auto zone = platform::TimeZone::from_posix_rule(bytes)) {
        probe(*zone);
    }
    return 0;
}
