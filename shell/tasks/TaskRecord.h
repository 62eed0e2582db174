#pragma once

#include <sys/types.h>

#include <cstdint>

#include "framework/platform/icons/IconTable.h"
#include "framework/platform/ipc/WindowEntry.h"
#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"

namespace panemo {

// One running task of the task list: a visible, titled top-level window of
// another program.
struct TaskRecord {
    // The window's handle: its id in the device's window table.
    uint64_t hwnd{0};
    pid_t process_id{0};
    // Owned by the model's icons by class; 0 when the program has none.
    platform::IconHandle icon{0};
    // False for the classes that must stay (the desktop).
    bool closable{true};
    WString window_class;
    WString title;
    // The program's entry file on the device.
    WString path;
    // The window as it was listed: closing, ending and activating act only
    // on this very window of this very process.
    platform::WindowEntry window;
};

}  // namespace panemo
