/*
 * Runs the start's search against process-wide state held in a function-local static.
 * show_running_instance_open_bracket fills that state and takes the lock, then feeds each
 * window-table entry to EnumProc until one returns false. EnumProc reads the stored class name,
 * program name and command line, and sets found. The lock object stays in the state until
 * release_instance_mutex drops it. The byte helpers turn the command line into the hand-over's
 * wire text and back, with kEmptyCommandLine standing for an empty one on both sides.
 */
#include "framework/foundation/program/SingleInstance.h"

#include <memory>
#include <string>

#include "framework/foundation/core/Log.h"
#include "framework/platform/ipc/InstanceLock.h"
#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/WindowClient.h"
#include "framework/platform/ipc/WindowTable.h"

namespace foundation {

namespace {

// The phone reads class names into 40 units and titles into 260, each with
// its terminating zero; longer names never compare equal.
constexpr size_t kClassNameUnits = 39;
constexpr size_t kTitleUnits = 259;
constexpr const char16_t* kDialogClass = u"Dialog";

// Filled by each start before its search and read by EnumProc, which gets only the window entry.
struct InstanceState {
    std::unique_ptr<platform::InstanceLock> mutex;
    bool found{false};
    WString class_name;
    WString command_line;
    WString program_name;
};

InstanceState& state() {
    static InstanceState instance;
    return instance;
}

// A window's name is cut to the phone's buffer before comparing, so a program name of 28 units
// gives a 40-unit class name that no cut name can equal.
WStringView read_up_to(WStringView text, size_t units) {
    return text.substr(0, units);
}

}  // namespace

bool SingleInstance::show_running_instance_open_bracket(WStringView command_line,
                                                        WStringView program_name) {
    log_stream() << "Application::show_running_instance_open_bracket cmd_line=" << command_line
                 << "\n";
    InstanceState& s = state();
    s.program_name = WString(program_name);
    s.class_name = class_name_for(program_name);
    s.command_line = WString(command_line);
    // The state is static, so a second call in the same process must clear the previous result.
    s.found = false;

    // A new lock replaces any lock kept from an earlier call.
    s.mutex = std::make_unique<platform::InstanceLock>(s.class_name);
    switch (s.mutex->acquire(kLockWait)) {
        case platform::FileLock::Result::Acquired:
            break;
        case platform::FileLock::Result::TimedOut:
            log_stream() << "Application::show_running_instance_open_bracket wait timed out\n";
            // The lock object is kept and the search still runs; holds_instance_mutex asks the
            // object whether it is held.
            break;
        case platform::FileLock::Result::Failed:
            // Dropping the object makes holds_instance_mutex false; no search runs, so the program
            // starts as a first instance.
            s.mutex.reset();
            log_stream() << "Application::show_running_instance_open_bracket mutex==0\n";
            return false;
    }
    for (const platform::WindowEntry& window : platform::enumerate_windows()) {
        if (!EnumProc(window)) {
            break;
        }
    }
    return s.found;
}

bool SingleInstance::EnumProc(const platform::WindowEntry& window) {
    InstanceState& s = state();
    // Only top-level windows are in the table, so no parent test is needed.
    const WStringView class_name = read_up_to(window.class_name, kClassNameUnits);
    if (class_name == s.class_name) {
        log_stream() << "Application::EnumProc window found hwnd="
                     << std::to_string(window.id).c_str() << " 1\n";
        const bool delivered = platform::send_copydata(
            window, 0, command_line_bytes(s.command_line), kHandOverTimeout);
        // A window that was not reached belongs to a hung instance, which
        // still counts as found, or to one that ended since the table was
        // read: then the search goes on.
        if (!delivered &&
            !platform::ProcessIdentity{window.pid, window.process_start}.is_running()) {
            // The search goes on with found still false.
            return true;
        }
        s.found = true;
        log_stream() << "Application::EnumProc window found 2\n";
        return false;
    }
    // A dialog matches by exact title, cut to 259 units, and gets no command line.
    if (class_name == kDialogClass && read_up_to(window.title, kTitleUnits) == s.program_name) {
        log_stream() << "Application::EnumProc window found 2\n";
        s.found = true;
        platform::bring_to_front(window, kHandOverTimeout);
        return false;
    }
    return true;
}

void SingleInstance::release_instance_mutex() {
    state().mutex.reset();
}

bool SingleInstance::holds_instance_mutex() {
    const auto& mutex = state().mutex;
    // False after a failed lock, after release_instance_mutex, and whenever the kept lock reports
    // itself not held.
    return mutex && mutex->held();
}

WString SingleInstance::class_name_for(WStringView program_name) {
    return u"HideraClass_" + WString(program_name);
}

std::vector<uint8_t> SingleInstance::command_line_bytes(WStringView command_line) {
    return platform::copydata_bytes(command_line.empty() ? WStringView(kEmptyCommandLine)
                                                         : command_line);
}

bool SingleInstance::command_line_from_bytes(std::span<const uint8_t> bytes, WString& out) {
    WString text;
    if (!platform::copydata_text(bytes, text)) {
        return false;
    }
    // A received text equal to the marker always becomes empty, even when a sender's real command
    // line was that very text.
    out = text == kEmptyCommandLine ? WString() : std::move(text);
    return true;
}

}  // namespace foundation
