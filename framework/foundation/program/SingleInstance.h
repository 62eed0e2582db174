#pragma once

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/platform/ipc/WindowEntry.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// The single-instance check of a program's start, and the process-wide state
// it fills. A start takes the program's instance lock (the named mutex of
// the window class "HideraClass_" + program name), then looks through the
// device's top-level windows: a window of its class gets the command line by
// WM_COPYDATA; a "Dialog" window titled with the program name is brought to
// the front instead. Either way the start has found a running instance and
// ends. A first instance keeps the lock until its main window is registered
// and then releases it, so a concurrent second start waits for that window.
// A window that a full disk kept out of the table releases it all the same:
// no second start could find it meanwhile, and each would wait out kLockWait
// in vain. It joins the table once there is room, and a start after that
// hands over to it.
//
// Every wait is bounded, where the phone waits forever, so that a hung first
// instance cannot hang every later start:
// - The lock is waited for kLockWait at most. When another start keeps it
//   that long, the search runs anyway, without the lock: a running window is
//   still found and handed the command line; when there is none, the program
//   starts as a first instance, as it does when the lock cannot be made.
// - The hand-over waits kHandOverTimeout at most. A window that does not
//   answer in time still counts as found (the start ends, and no second copy
//   of a hung program starts); a window whose process has ended meanwhile
//   does not, and the search goes on.
class SingleInstance {
public:
    static constexpr std::chrono::milliseconds kLockWait{5000};
    static constexpr std::chrono::milliseconds kHandOverTimeout{5000};
    // The wire text of an empty command line: WM_COPYDATA cannot carry zero
    // bytes of text.
    static constexpr const char16_t* kEmptyCommandLine = u"%CommandLineEmpty%";

    // True when a running instance or its dialog was found; the start then
    // ends with 0. False: this start is the first instance and, unless the
    // lock could not be had, holds it until release_instance_mutex.
    static bool show_running_instance_open_bracket(WStringView command_line,
                                                   WStringView program_name);
    // One top-level window of the search; false stops it.
    static bool EnumProc(const platform::WindowEntry& window);
    // Releases the instance lock if this process holds it (when the main
    // window exists, and again at the end, where it does nothing).
    static void release_instance_mutex();
    static bool holds_instance_mutex();

    // "HideraClass_" + program name.
    static WString class_name_for(WStringView program_name);
    // The command line as it travels: UTF-16LE units, kEmptyCommandLine for
    // an empty one.
    static std::vector<uint8_t> command_line_bytes(WStringView command_line);
    // The receiving side: the text of a hand-over (kEmptyCommandLine becomes
    // ""). False for an odd byte count, which no text has; out untouched.
    static bool command_line_from_bytes(std::span<const uint8_t> bytes, WString& out);
};

}  // namespace foundation
