#include "framework/platform/state/MemoryStatus.h"

#include <algorithm>

#include "framework/platform/device/Device.h"
#include "framework/platform/state/DeviceStateValues.h"

namespace platform {
namespace {

constexpr int64_t kDefaultPhysical = 128 * 1024 * 1024;
constexpr int64_t kDefaultVirtual = 32 * 1024 * 1024;

// The bytes left when load_percent of total are in use. The readers show
// the whole per cent of (total - available) / total, so the used part is
// rounded up: rounded down, 40 % of 128 MiB would read as 39 %. The check
// in doubles follows the readers' own arithmetic.
uint64_t available(uint64_t total, uint32_t load_percent) {
    const uint64_t load = std::min<uint32_t>(load_percent, 100);
    // total * load / 100, rounded up, without overflowing for any total.
    uint64_t used = total / 100 * load + (total % 100 * load + 99) / 100;
    const auto shown = [total](uint64_t bytes) {
        return static_cast<uint64_t>(static_cast<double>(bytes) / static_cast<double>(total) *
                                     100.0);
    };
    while (used < total && shown(used) < load) {
        ++used;
    }
    return total - std::min(used, total);
}

}  // namespace

MemoryStatus get_memory_status() {
    const DeviceConfig& config = Device::current().config();
    MemoryStatus status;
    status.total_physical = static_cast<uint64_t>(
        std::max<int64_t>(1, config.get_int("memory_total", kDefaultPhysical)));
    status.total_virtual = static_cast<uint64_t>(
        std::max<int64_t>(1, config.get_int("virtual_total", kDefaultVirtual)));
    const uint32_t physical_load =
        std::min<uint32_t>(read_device_dword(u"MemoryLoad").value_or(40), 100);
    const uint32_t virtual_load = virtual_memory_load();
    status.memory_load = physical_load;
    status.available_physical = available(status.total_physical, physical_load);
    status.available_virtual = available(status.total_virtual, virtual_load);
    return status;
}

uint32_t virtual_memory_load() {
    return std::min<uint32_t>(read_device_dword(u"VirtualMemoryLoad").value_or(20), 100);
}

bool set_memory_load(uint32_t physical_percent) {
    return write_device_dword(u"MemoryLoad", std::min<uint32_t>(physical_percent, 100));
}

bool set_virtual_memory_load(uint32_t percent) {
    return write_device_dword(u"VirtualMemoryLoad", std::min<uint32_t>(percent, 100));
}

}  // namespace platform
