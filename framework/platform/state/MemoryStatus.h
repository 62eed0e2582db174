#pragma once

#include <cstdint>

namespace platform {

// The phone's memory as the system reports it. The totals are the profile's
// (device.conf "memory_total", "virtual_total"); how much of each is in use
// is device state in per cent ("MemoryLoad", "VirtualMemoryLoad"), so the
// tool can drive it.
struct MemoryStatus {
    uint32_t memory_load{0};  // per cent of physical memory in use
    uint64_t total_physical{0};
    uint64_t available_physical{0};
    uint64_t total_virtual{0};
    uint64_t available_virtual{0};
};

MemoryStatus get_memory_status();
// For the device tool: per cent in use (0-100) of either memory.
uint32_t virtual_memory_load();
bool set_memory_load(uint32_t physical_percent);
bool set_virtual_memory_load(uint32_t percent);

}  // namespace platform
