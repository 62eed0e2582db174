#include "framework/platform/applets/AppletDescriptor.h"

#include "framework/platform/text/AsciiText.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

AppletDescriptor AppletDescriptor::parse(std::string_view text) {
    AppletDescriptor descriptor;
    if (text.size() > kMaxBytes) {
        return descriptor;
    }
    bool full = false;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = trim_blank_or_cr(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string_view::npos) {
            continue;
        }
        const std::string_view key = trim_blank_or_cr(line.substr(0, eq));
        const WString value = utf8_to_utf16(trim_blank_or_cr(line.substr(eq + 1)));
        std::vector<AppletEntry>& applets = descriptor.applets_;
        if (key == "applet") {
            full = full || applets.size() == kMaxApplets;
            if (!full) {
                applets.push_back({value, {}, {}});
            }
        } else if (full || applets.empty()) {
            continue;
        } else if (key == "info") {
            applets.back().info = value;
        } else if (key == "icon") {
            applets.back().icon = value;
        }
    }
    return descriptor;
}

}  // namespace platform
