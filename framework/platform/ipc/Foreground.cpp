#include "framework/platform/ipc/Foreground.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "framework/platform/device/RegularFile.h"
#include "framework/platform/ipc/FileLock.h"
#include "framework/platform/ipc/ReplaceFile.h"
#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/WindowTable.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kRecordName = "foreground";
constexpr const char* kLockName = "foreground.lock";
constexpr std::string_view kHeader = "ostrel-screen 1";
constexpr size_t kMaxRecordBytes = 64 * 1024;
// More windows than a phone's screen ever stacks; the oldest fall off.
constexpr size_t kMaxWindows = 64;
// Changes take microseconds; a holder stuck longer is not waited for.
constexpr std::chrono::milliseconds kLockWait{2000};

// What names a window in the record: the same fields that tell a window of
// the table from an older one that had its id or pid.
struct WindowKey {
    uint64_t id{0};
    pid_t pid{0};
    uint64_t process_start{0};
    std::string socket_name;

    bool names(const WindowEntry& window) const {
        return id == window.id && pid == window.pid && process_start == window.process_start &&
               socket_name == window.socket_name;
    }
};

WindowKey key_of(const WindowEntry& window) {
    return {window.id, window.pid, window.process_start, window.socket_name};
}

template <typename Number>
bool take_number(std::string_view& line, Number& out) {
    const auto parsed = std::from_chars(line.data(), line.data() + line.size(), out);
    if (parsed.ec != std::errc() || parsed.ptr == line.data() + line.size() || *parsed.ptr != ' ') {
        return false;
    }
    line.remove_prefix(static_cast<size_t>(parsed.ptr - line.data()) + 1);
    return true;
}

// "id pid start socket" a line under the header, front first. A record
// that does not read as a whole counts as an empty screen.
std::vector<WindowKey> parse_record(std::string_view text) {
    std::vector<WindowKey> keys;
    if (!text.starts_with(kHeader) || !text.ends_with('\n')) {
        return {};
    }
    text.remove_prefix(kHeader.size());
    if (text.front() != '\n') {
        return {};
    }
    size_t at = 1;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        WindowKey key;
        if (!take_number(line, key.id) || !take_number(line, key.pid) ||
            !take_number(line, key.process_start) || line.empty()) {
            return {};
        }
        key.socket_name = std::string(line);
        keys.push_back(std::move(key));
    }
    return keys;
}

std::string format_record(const std::vector<WindowKey>& keys) {
    std::string text(kHeader);
    text += '\n';
    for (const WindowKey& key : keys) {
        text += std::to_string(key.id) + ' ' + std::to_string(key.pid) + ' ' +
                std::to_string(key.process_start) + ' ' + key.socket_name + '\n';
    }
    return text;
}

std::optional<std::string> read_record_text(const fs::path& folder) {
    return read_regular_file(folder / kRecordName, kMaxRecordBytes, O_NOFOLLOW);
}

std::vector<WindowKey> read_record(const fs::path& folder) {
    const auto text = read_record_text(folder);
    return text ? parse_record(*text) : std::vector<WindowKey>();
}

// Takes the record's lock, which every change of the record and every raise
// made because of it holds; false when it cannot be had in time.
bool hold_record(const fs::path& run, std::optional<FileLock>& lock) {
    lock.emplace(run / kLockName);
    return lock->acquire(kLockWait) == FileLock::Result::Acquired;
}

// Rewrites the record without the window, and with it in front when
// to_front; windows that are gone meanwhile are dropped. A record that says
// so already is not replaced, only closed after a write open, which tells
// its watchers as a new record would (a window shown again by input is
// covered again so): each replaced file frees blocks of the disk, which some
// file systems discard before the rename returns, and a program's start
// brings its window to the front more than once. show runs after the
// change, still under the lock.
bool change_record(const WindowEntry& window, bool to_front, const std::function<void()>& show) {
    const auto run = run_folder();
    std::optional<FileLock> lock;
    if (!run || !hold_record(*run, lock)) {
        return false;
    }
    const std::vector<WindowEntry> live = WindowTable::enumerate();
    std::vector<WindowKey> keys;
    if (to_front) {
        keys.push_back(key_of(window));
    }
    const std::optional<std::string> before = read_record_text(*run);
    for (WindowKey& key : before ? parse_record(*before) : std::vector<WindowKey>()) {
        const bool lives = std::any_of(live.begin(), live.end(),
                                       [&](const WindowEntry& entry) { return key.names(entry); });
        if (lives && !key.names(window) && keys.size() < kMaxWindows) {
            keys.push_back(std::move(key));
        }
    }
    const std::string text = format_record(keys);
    bool changed = false;
    if (before == text) {
        const int fd = open_regular_file(*run / kRecordName, O_WRONLY | O_NOFOLLOW);
        changed = fd >= 0 && close(fd) == 0;
    } else {
        const std::string temp = ".tmp-foreground-" + std::to_string(getpid());
        changed = replace_file(*run / kRecordName, *run / temp, text);
    }
    if (changed && show) {
        show();
    }
    return changed;
}

}  // namespace

std::vector<WindowEntry> screen_windows() {
    const auto run = run_folder();
    if (!run) {
        return {};
    }
    const std::vector<WindowKey> keys = read_record(*run);
    if (keys.empty()) {
        return {};
    }
    // The table leaves out the windows of ended processes.
    std::vector<WindowEntry> live = WindowTable::enumerate();
    std::vector<WindowEntry> shown;
    for (const WindowKey& key : keys) {
        const auto found = std::find_if(live.begin(), live.end(),
                                        [&](const WindowEntry& entry) { return key.names(entry); });
        if (found != live.end()) {
            shown.push_back(std::move(*found));
            live.erase(found);
        }
    }
    return shown;
}

std::optional<WindowEntry> foreground_window() {
    std::vector<WindowEntry> shown = screen_windows();
    if (shown.empty()) {
        return std::nullopt;
    }
    return std::move(shown.front());
}

bool set_foreground(const WindowEntry& window, const std::function<void()>& show) {
    return change_record(window, true, show);
}

bool remove_from_screen(const WindowEntry& window) {
    return change_record(window, false, {});
}

bool act_in_front(const WindowEntry& window, const std::function<void()>& act) {
    const auto run = run_folder();
    std::optional<FileLock> lock;
    if (!run || !hold_record(*run, lock)) {
        return false;
    }
    const std::optional<WindowEntry> front = foreground_window();
    if (!front || !key_of(*front).names(window)) {
        return false;
    }
    act();
    return true;
}

}  // namespace platform
