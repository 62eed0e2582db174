/*
 * Finds and loads the shared module that holds a display backend and returns its create function.
 * display_module_folders gives the search order: the running program's folder, read from
 * /proc/self/exe, then the build's module folder, listed once when both are the same.
 * load_display_module uses the first folder where the file exists, so a module that is there but
 * fails to load or lacks its entry ends the search instead of falling through to the next folder.
 */
#include "framework/platform/display/DisplayModule.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char* kHeadlessHint = "; without a screen, run with OSTREL_DISPLAY=headless";

std::string own_folder() {
    char path[PATH_MAX];
    // readlink writes no terminating NUL, so the string is built from the returned length; on
    // failure the folder is empty and display_module_folders leaves it out.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) {
        return {};
    }
    const std::string program(path, static_cast<size_t>(length));
    const size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string joined(const std::vector<std::string>& folders) {
    std::string text;
    for (size_t i = 0; i < folders.size(); ++i) {
        // Three folders a, b, c give "a, b or c"; a single folder is given alone.
        text += (i == 0 ? "" : i + 1 == folders.size() ? " or " : ", ") + folders[i];
    }
    return text;
}

}  // namespace

DisplayModule sdl_display_module() {
    return {"SDL", OSTREL_SDL_MODULE_FILE, "ostrel_display_sdl_create"};
}

std::vector<std::string> display_module_folders() {
    std::vector<std::string> folders;
    const std::string own = own_folder();
    if (!own.empty()) {
        folders.push_back(own);
    }
    if (own != OSTREL_DISPLAY_MODULE_DIR) {
        folders.push_back(OSTREL_DISPLAY_MODULE_DIR);
    }
    return folders;
}

ModuleWindowCreate load_display_module(const DisplayModule& module,
                                       const std::vector<std::string>& folders,
                                       std::string& error) {
    const std::string what = std::string("the ") + module.name + " display module";
    for (const std::string& folder : folders) {
        const std::string path = folder + "/" + module.file;
        if (access(path.c_str(), F_OK) != 0) {
            continue;
        }
        // Loaded for good: the backend's libraries keep handlers and threads
        // that must not outlive their code.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            error = "cannot load " + what + ": " + dlerror() + kHeadlessHint;
            return nullptr;
        }
        void* entry = dlsym(handle, module.entry);
        if (!entry) {
            error = path + " lacks " + module.entry + ", so it is not " + what + kHeadlessHint;
            return nullptr;
        }
        return reinterpret_cast<ModuleWindowCreate>(entry);
    }
    error = what + " " + module.file + " was not found in " + joined(folders) + kHeadlessHint;
    return nullptr;
}

std::unique_ptr<ScreenWindow> create_sdl_module_window(const ScreenConfig& config,
                                                       std::string& error) {
    const ModuleWindowCreate create =
        load_display_module(sdl_display_module(), display_module_folders(), error);
    // When no create function was found, error already holds load_display_module's message;
    // otherwise the module's function fills it when it returns null.
    return std::unique_ptr<ScreenWindow>(create ? create(&config, &error) : nullptr);
}

}  // namespace platform
