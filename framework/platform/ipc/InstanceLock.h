#pragma once

#include <filesystem>

#include "framework/platform/ipc/FileLock.h"
#include "framework/platform/text/WString.h"

namespace platform {

// The named lock that serialises starts of one program: <device>/run/<window
// class>.lock of the current device. A start holds it from its search for a
// running instance until its own main window is registered (or found no room
// in the table), so a second start never searches while the first one is
// still making the window to find.
class InstanceLock : public FileLock {
public:
    explicit InstanceLock(WStringView class_name);

    // The lock file of a window class in the current device's run folder.
    // Characters a file name cannot hold ('/' and NUL) become '_'. Empty when
    // the run folder is not fit for use: such a lock is never acquired.
    static std::filesystem::path path_for(WStringView class_name);
};

}  // namespace platform
