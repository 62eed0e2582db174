#include "framework/platform/ipc/Foreground.h"

#include <unistd.h>

#include <string>

#include <fcntl.h>

#include "framework/platform/device/RegularFile.h"
#include "framework/platform/ipc/ReplaceFile.h"
#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/WindowTable.h"

namespace platform {
namespace {

constexpr const char* kRecordName = "foreground";
constexpr size_t kMaxRecordBytes = 64 * 1024;

bool same_window(const WindowEntry& a, const WindowEntry& b) {
    return a.id == b.id && a.pid == b.pid && a.process_start == b.process_start &&
           a.socket_name == b.socket_name;
}

}  // namespace

std::optional<WindowEntry> foreground_window() {
    const auto run = run_folder();
    if (!run) {
        return std::nullopt;
    }
    const auto text = read_regular_file(*run / kRecordName, kMaxRecordBytes, O_NOFOLLOW);
    WindowEntry recorded;
    if (!text || !parse_window_entry(*text, recorded)) {
        return std::nullopt;
    }
    // The table leaves out the windows of ended processes.
    for (WindowEntry& live : WindowTable::enumerate()) {
        if (same_window(live, recorded)) {
            return std::move(live);
        }
    }
    return std::nullopt;
}

bool set_foreground(const WindowEntry& window) {
    const auto run = run_folder();
    if (!run) {
        return false;
    }
    const std::string temp = ".tmp-foreground-" + std::to_string(getpid());
    return replace_file(*run / kRecordName, *run / temp, format_window_entry(window));
}

}  // namespace platform
