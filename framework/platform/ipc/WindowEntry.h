#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "framework/platform/text/WString.h"

namespace platform {

// One top-level window in the device's window table: what other processes
// may know of it (for finding a running instance and for the task list) and
// where its socket is.
struct WindowEntry {
    // Order of registration: each new entry gets a higher id than every
    // entry in the table at that moment.
    uint64_t id{0};
    WString class_name;
    WString title;
    bool visible{true};
    // The device path of the program's entry file (its OSTREL_APP), where the
    // task list finds the program's icon; empty when it was not started as
    // a program of the device.
    WString program;
    // The owning process and when it started, so that the entry of a process
    // that died is recognised even when its pid has been reused.
    pid_t pid{0};
    uint64_t process_start{0};
    // The window's socket: a file name in the same run folder as the table.
    std::string socket_name;
    // Filled when read from a table: the full path of the socket.
    std::filesystem::path socket_path;
};

// The text of an entry file, and its strict reading (every field exactly
// once, nothing unknown, "program" only when there is one; a socket name that stays in the
// folder). Texts are
// UTF-8 with backslash escapes ("\\", and "\uXXXX" for control units and
// surrogates), so that any title survives exactly and stays on one line.
// parse leaves out untouched on failure and does not fill socket_path.
std::string format_window_entry(const WindowEntry& entry);
bool parse_window_entry(std::string_view text, WindowEntry& out);

}  // namespace platform
