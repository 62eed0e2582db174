#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/platform/display/ScreenWindow.h"

namespace platform {

// A display backend kept in a shared module of its own, so that no program
// links the backend's libraries and only a run that chooses the backend loads
// them. The module exports one C function of this type: it creates the window,
// or returns null with a message in error.
using ModuleWindowCreate = ScreenWindow* (*)(const ScreenConfig* config, std::string* error);

// What to load: the backend's name for messages, the module's file name and
// the name of its create function.
struct DisplayModule {
    const char* name;
    std::string file;
    const char* entry;
};

// The SDL backend's module.
DisplayModule sdl_display_module();

// Where display modules are looked for, in order: the running program's own
// folder (a program moved together with its modules), then the folder its
// build put them in.
std::vector<std::string> display_module_folders();

// The create function of the module from the first folder that holds it; null
// with a message that names what is missing: the module, a library it needs,
// or its entry point.
ModuleWindowCreate load_display_module(const DisplayModule& module,
                                       const std::vector<std::string>& folders, std::string& error);

// Creates the SDL backend's window through its module.
std::unique_ptr<ScreenWindow> create_sdl_module_window(const ScreenConfig& config,
                                                       std::string& error);

}  // namespace platform
