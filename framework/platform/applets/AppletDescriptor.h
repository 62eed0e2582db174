#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "framework/platform/text/WString.h"

namespace platform {

// A control-panel applet library of the device is a descriptor file
// (\Windows\<library>.cpl) instead of code: UTF-8 "key = value" lines, '#'
// starting a comment line. "applet = NAME" begins the next applet, whose
// index is its place in the file (0 first); "info = TEXT" and "icon = PATH"
// (the device path of its icon picture) describe the applet begun last.
// Other lines, and lines before the first applet, are ignored.
struct AppletEntry {
    WString name;
    WString info;
    WString icon;
};

class AppletDescriptor {
public:
    // A library offers at most this many applets; later ones are ignored.
    static constexpr size_t kMaxApplets = 256;
    // Descriptors longer than this are not read at all.
    static constexpr size_t kMaxBytes = 64 * 1024;

    static AppletDescriptor parse(std::string_view text);

    const std::vector<AppletEntry>& applets() const { return applets_; }

private:
    std::vector<AppletEntry> applets_;
};

}  // namespace platform
