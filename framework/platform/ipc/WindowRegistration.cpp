/*
 * Keeps one window's entry in the run folder's table. create writes the entry with
 * WindowTable::add and keeps the file name the table gives back. set_title and set_visible rewrite
 * that file through replace, and the destructor removes it.
 */
#include "framework/platform/ipc/WindowRegistration.h"

#include <unistd.h>

#include <cstdlib>

#include "framework/platform/ipc/ProcessIdentity.h"
#include "framework/platform/ipc/RunFolder.h"
#include "framework/platform/ipc/WindowTable.h"
#include "framework/platform/text/Unicode.h"

namespace fs = std::filesystem;

namespace platform {

std::unique_ptr<WindowRegistration> WindowRegistration::create(const Info& info) {
    const auto run = run_folder();
    // Only the socket's file name goes into the entry, so the socket must sit directly in the run
    // folder, where readers of the table look for it.
    if (!run || info.socket.parent_path() != *run || !info.socket.has_filename()) {
        return nullptr;
    }
    const fs::path& folder = *run;
    const ProcessIdentity self = ProcessIdentity::self();
    WindowEntry entry;
    entry.class_name = info.class_name;
    entry.title = info.title;
    entry.visible = info.visible;
    // The program's entry path, given to every program the device starts.
    if (const char* app = std::getenv("OSTREL_APP")) {
        entry.program = utf8_to_utf16(app);
    }
    entry.pid = self.pid;
    entry.process_start = self.start_time;
    entry.socket_name = info.socket.filename().string();
    std::string file_name;
    if (!WindowTable::add(folder, entry, file_name)) {
        return nullptr;
    }
    // Set only in the kept copy, after add; the written text holds just the name.
    entry.socket_path = info.socket;
    return std::unique_ptr<WindowRegistration>(
        new WindowRegistration(folder, std::move(file_name), std::move(entry)));
}

WindowRegistration::WindowRegistration(fs::path folder, std::string file_name, WindowEntry entry)
    : folder_(std::move(folder)), file_name_(std::move(file_name)), entry_(std::move(entry)) {}

WindowRegistration::~WindowRegistration() {
    // A forked child that drops its copy must not unregister its parent's
    // window.
    if (getpid() == entry_.pid) {
        WindowTable::remove(folder_, file_name_);
    }
}

bool WindowRegistration::set_title(WStringView title) {
    // Changes a copy, so entry_ changes only after the rewrite has succeeded.
    WindowEntry changed = entry_;
    changed.title = WString(title);
    return replace(std::move(changed));
}

bool WindowRegistration::set_visible(bool visible) {
    WindowEntry changed = entry_;
    changed.visible = visible;
    return replace(std::move(changed));
}

bool WindowRegistration::replace(WindowEntry changed) {
    if (!WindowTable::rewrite(folder_, file_name_, changed)) {
        return false;
    }
    entry_ = std::move(changed);
    return true;
}

}  // namespace platform
