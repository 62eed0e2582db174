#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/platform/ipc/WindowEntry.h"

namespace platform {

// The device's table of top-level windows: one small file per window in the
// run folder ("window-<pid>-<n>", 0600), each replaced as a whole by a rename
// so that a reader never sees half an entry and a crash never leaves one.
// Only top-level windows are registered; child windows never appear here.
//
// Nothing removes the entry of a process that crashed, so every reader checks
// the owner: entries of processes that have ended are left out and deleted,
// together with the ended processes' socket files, shared frames and unfinished
// writes.
// Additions and deletions hold the table lock (windows.lock), so a deletion
// cannot hit an entry that a new process with a reused pid just wrote.
class WindowTable {
public:
    // The live windows of the current device, in the order they registered.
    static std::vector<WindowEntry> enumerate();

    // For WindowRegistration: writes a new entry into folder with the next id
    // and names its file; false when the table is locked too long or the file
    // cannot be written.
    static bool add(const std::filesystem::path& folder, WindowEntry& entry,
                    std::string& file_name);
    // Replaces an entry's file with new content.
    static bool rewrite(const std::filesystem::path& folder, const std::string& file_name,
                        const WindowEntry& entry);
    static void remove(const std::filesystem::path& folder, const std::string& file_name);
};

// The same as WindowTable::enumerate.
std::vector<WindowEntry> enumerate_windows();

}  // namespace platform
