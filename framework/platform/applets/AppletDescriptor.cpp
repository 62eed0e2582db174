/*
 * Reads the descriptor text line by line through KeyValueLines, starting an entry at each applet
 * line and attaching info and icon values to the newest entry.
 */
#include "framework/platform/applets/AppletDescriptor.h"

#include "framework/platform/text/KeyValueLines.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

AppletDescriptor AppletDescriptor::parse(std::string_view text) {
    AppletDescriptor descriptor;
    if (text.size() > kMaxBytes) {
        return descriptor;
    }
    bool full = false;
    KeyValueLines<char> lines(text);
    for (KeyValueLine<char> line; lines.next(line);) {
        if (!line.has_equals) {
            continue;
        }
        const std::string_view key = line.key;
        const WString value = utf8_to_utf16(line.value);
        std::vector<AppletEntry>& applets = descriptor.applets_;
        if (key == "applet") {
            // From the 257th applet line on, full stays set, so that line and every info or icon
            // line after it are dropped instead of landing on the 256th applet.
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
