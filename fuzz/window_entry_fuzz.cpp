// Reads arbitrary bytes as a window table entry, as every process does with
// the files in the device's run folder. An entry that reads must write out
// and read back equal.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "framework/platform/ipc/WindowEntry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace platform;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    WindowEntry entry;
    if (!parse_window_entry(text, entry)) {
        return 0;
    }
    WindowEntry again;
    if (!parse_window_entry(format_window_entry(entry), again) || again.id != entry.id ||
        again.pid != entry.pid || again.process_start != entry.process_start ||
        again.visible != entry.visible || again.class_name != entry.class_name ||
        again.title != entry.title || again.socket_name != entry.socket_name) {
        std::abort();
    }
    return 0;
}
