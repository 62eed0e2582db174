#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "framework/platform/ipc/WindowEntry.h"
#include "framework/platform/text/WString.h"

namespace platform {

// A top-level window's entry in the current device's window table, for as
// long as this object lives: the window registers when it is created and
// the destructor unregisters it when the window is destroyed.
class WindowRegistration {
public:
    struct Info {
        WString class_name;
        WString title;
        bool visible{true};
        // The window's socket (WindowServer::socket_path); it must lie in the
        // device's run folder, beside the table.
        std::filesystem::path socket;
    };

    // Nothing when the socket is elsewhere or the entry cannot be written.
    static std::unique_ptr<WindowRegistration> create(const Info& info);
    ~WindowRegistration();
    WindowRegistration(const WindowRegistration&) = delete;
    WindowRegistration& operator=(const WindowRegistration&) = delete;

    // Change what other processes see; false (and the entry as it was) when
    // the entry cannot be rewritten.
    bool set_title(WStringView title);
    bool set_visible(bool visible);

    const WindowEntry& entry() const { return entry_; }

private:
    WindowRegistration(std::filesystem::path folder, std::string file_name, WindowEntry entry);
    bool replace(WindowEntry changed);

    std::filesystem::path folder_;
    std::string file_name_;
    WindowEntry entry_;
};

}  // namespace platform
