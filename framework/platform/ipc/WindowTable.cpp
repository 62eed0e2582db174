/*
 * Keeps a table of windows as one small file per entry in the run folder. enumerate lists the
 * folder and reads each entry file. It keeps the entries whose owner still runs and gathers the
 * files of ended processes, which clean deletes under the table lock. add holds that lock while it
 * finds the highest id among the entry files, then writes the new file through a temporary name
 * handed to replace_file. rewrite uses the same write path without the lock, and remove only
 * unlinks.
 */
#include "framework/platform/ipc/WindowTable.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <optional>

#include "framework/platform/device/RegularFile.h"
#include "framework/platform/ipc/FileLock.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/ReplaceFile.h"
#include "framework/platform/ipc/RunFolder.h"

namespace fs = std::filesystem;

namespace platform {
namespace {

// An entry file is "window-<pid>-<n>". write_atomically turns it into ".tmp-window-<pid>-<n>", so
// an unfinished write carries the same pid that pid_in_name reads.
constexpr std::string_view kEntryPrefix = "window-";
constexpr std::string_view kTempPrefix = ".tmp-window-";
constexpr std::string_view kSocketPrefix = "w-";
constexpr size_t kMaxEntryBytes = 64 * 1024;
// Table changes take microseconds; a holder stuck longer than this is not
// waited for (the change fails, the caller carries on).
constexpr std::chrono::milliseconds kTableLockWait{2000};

// Shared by every add in this process, so with the pid in the name no two entries of one process
// share a file. For pid 812 the names are "window-812-1", then "window-812-2".
std::atomic<unsigned> g_next_entry{1};

FileLock table_lock(const fs::path& folder) {
    return FileLock(folder / "windows.lock");
}

// The pid in "<prefix><pid>-...", as every file the table owns is named.
std::optional<pid_t> pid_in_name(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix)) {
        return std::nullopt;
    }
    name.remove_prefix(prefix.size());
    pid_t pid = 0;
    const auto parsed = std::from_chars(name.data(), name.data() + name.size(), pid);
    // Digits must be followed by '-'. "window-812-3" gives 812, while "window-812" and
    // "window-x-1" give nothing. A pid of 0 or below is refused because kill treats such values as
    // process groups.
    if (parsed.ec != std::errc() || pid <= 0 || parsed.ptr == name.data() + name.size() ||
        *parsed.ptr != '-') {
        return std::nullopt;
    }
    return pid;
}

bool pid_has_ended(pid_t pid) {
    // Signal 0 only checks existence. Only ESRCH counts as ended, so EPERM (the process exists
    // under another user) keeps the file.
    return kill(pid, 0) != 0 && errno == ESRCH;
}

std::optional<WindowEntry> read_entry(const fs::path& path) {
    // A file that cannot be read within kMaxEntryBytes, or does not parse, yields nothing and is
    // treated as no entry.
    const auto text = read_regular_file(path, kMaxEntryBytes, O_NOFOLLOW);
    WindowEntry entry;
    if (!text || !parse_window_entry(*text, entry)) {
        return std::nullopt;
    }
    return entry;
}

bool owner_runs(const WindowEntry& entry) {
    return ProcessIdentity{entry.pid, entry.process_start}.is_running();
}

// Whether a file of the table belongs to a process that has ended.
bool is_stale(const fs::path& folder, const std::string& name) {
    // An entry that parses is judged by the owner recorded in it. One that does not parse falls
    // through to the pid in its name.
    if (name.starts_with(kEntryPrefix)) {
        if (const auto entry = read_entry(folder / name)) {
            return !owner_runs(*entry);
        }
    }
    // Names matching no prefix, such as windows.lock, "." and "..", are never stale.
    for (const std::string_view prefix : {kEntryPrefix, kTempPrefix, kSocketPrefix}) {
        if (const auto pid = pid_in_name(name, prefix)) {
            return pid_has_ended(*pid);
        }
    }
    return false;
}

std::vector<std::string> folder_names(const fs::path& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // An unreadable folder gives no names, so enumerate returns nothing and add starts ids at 1.
    if (!dir) {
        return names;
    }
    while (const dirent* item = readdir(dir)) {
        names.emplace_back(item->d_name);
    }
    closedir(dir);
    return names;
}

// Deletes what ended processes left, after checking each file again under
// the table lock; skipped when the lock is busy (the next reader cleans).
void clean(const fs::path& folder, const std::vector<std::string>& stale) {
    FileLock lock = table_lock(folder);
    // A zero wait means a reader never blocks. Files left now are deleted by a later enumerate.
    if (lock.acquire(std::chrono::milliseconds(0)) != FileLock::Result::Acquired) {
        return;
    }
    for (const std::string& name : stale) {
        if (is_stale(folder, name)) {
            unlink((folder / name).c_str());
        }
    }
}

bool write_atomically(const fs::path& folder, const std::string& file_name,
                      const std::string& text) {
    // Precondition: file_name starts with kEntryPrefix, since its first kEntryPrefix.size()
    // characters are cut off.
    const fs::path temp =
        folder / (std::string(kTempPrefix) + file_name.substr(kEntryPrefix.size()));
    return replace_file(folder / file_name, temp, text);
}

}  // namespace

std::vector<WindowEntry> WindowTable::enumerate() {
    const auto run = run_folder();
    if (!run) {
        return {};
    }
    const fs::path& folder = *run;
    std::vector<WindowEntry> live;
    std::vector<std::string> stale;
    for (const std::string& name : folder_names(folder)) {
        std::optional<WindowEntry> entry;
        // The assignment inside the condition keeps the parsed entry for the body. Other names,
        // and entries whose owner ended, go to is_stale, which reads the entry again.
        if (name.starts_with(kEntryPrefix) && (entry = read_entry(folder / name)) &&
            owner_runs(*entry)) {
            // The socket path is built from the run folder and the entry's socket name.
            entry->socket_path = folder / entry->socket_name;
            live.push_back(std::move(*entry));
        } else if (is_stale(folder, name)) {
            stale.push_back(name);
        }
    }
    if (!stale.empty()) {
        clean(folder, stale);
    }
    // readdir gives no fixed order. Ids rise with each add, so sorting by id gives registration
    // order, with pid and socket name breaking ties.
    std::sort(live.begin(), live.end(), [](const WindowEntry& a, const WindowEntry& b) {
        return std::tie(a.id, a.pid, a.socket_name) < std::tie(b.id, b.pid, b.socket_name);
    });
    return live;
}

bool WindowTable::add(const fs::path& folder, WindowEntry& entry, std::string& file_name) {
    FileLock lock = table_lock(folder);
    if (lock.acquire(kTableLockWait) != FileLock::Result::Acquired) {
        return false;
    }
    // The new id is the highest readable id plus one: entries 3 and 7 give 8. Once the highest
    // entry is removed, its id can be given again.
    uint64_t last_id = 0;
    for (const std::string& name : folder_names(folder)) {
        if (name.starts_with(kEntryPrefix)) {
            if (const auto other = read_entry(folder / name)) {
                last_id = std::max(last_id, other->id);
            }
        }
    }
    // Works on a copy, so a failed write leaves the caller's entry and file_name unchanged.
    WindowEntry added = entry;
    added.id = last_id + 1;
    const std::string name = std::string(kEntryPrefix) + std::to_string(added.pid) + "-" +
                             std::to_string(g_next_entry++);
    if (!write_atomically(folder, name, format_window_entry(added))) {
        return false;
    }
    entry = std::move(added);
    file_name = name;
    return true;
}

bool WindowTable::rewrite(const fs::path& folder, const std::string& file_name,
                          const WindowEntry& entry) {
    return write_atomically(folder, file_name, format_window_entry(entry));
}

void WindowTable::remove(const fs::path& folder, const std::string& file_name) {
    // An unlink error is ignored.
    unlink((folder / file_name).c_str());
}

std::vector<WindowEntry> enumerate_windows() {
    return WindowTable::enumerate();
}

}  // namespace platform
