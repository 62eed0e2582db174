// Reads arbitrary bytes as a start menu shortcut grown to about the size
// limit of shortcuts, and resolves it as the shell does. The first two
// bytes pick the size, from 512 bytes under the limit to 511 over; the rest
// is the shortcut, which is grown by digits put before it (after its
// byte-order mark, if any): they lengthen its "<length>" and change nothing
// else. A shortcut within the limit resolves as the same shortcut unpadded
// does; one over it is refused whole and leads nowhere.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/platform/launcher/Launcher.h"
#include "shell/launch/Shortcuts.h"

using namespace panemo;

namespace {

constexpr size_t kWindow = 1024;

void register_aliases() {
    TempDevice::root();
    registry_write_string(WString(kShellAliasKey) + u":Web", u"1",
                          u"\"\\Windows\\iexplore.exe\" http://example.com/");
    registry_write_string(WString(kShellAliasKey) + u":Loop", u"1", u":Loop");
}

// The shortcut grown to `size` bytes (or left as it is when it is that long
// already), in the digits of its own encoding.
std::string grown(const std::string& text, size_t size) {
    if (text.size() >= size) {
        return text;
    }
    const bool utf16 = text.size() % 2 == 0 && text.starts_with("\xFF\xFE");
    const bool utf8 = text.starts_with("\xEF\xBB\xBF");
    const size_t mark = utf16 ? 2 : utf8 ? 3 : 0;
    size_t room = size - text.size();
    const std::string digit = utf16 ? std::string("0\0", 2) : std::string("0");
    room -= room % digit.size();
    std::string padding;
    padding.reserve(room);
    while (padding.size() < room) {
        padding += digit;
    }
    return text.substr(0, mark) + padding + text.substr(mark);
}

struct Resolved {
    WString target;
    WString argument;
    bool alias{false};
    WString program;
    WString arguments;

    bool operator==(const Resolved&) const = default;
};

Resolved resolve(const std::string& bytes) {
    TempDevice::write_file(TempDevice::fs_root() / "fuzz.lnk", bytes);
    Resolved out;
    out.target = resolve_shortcut(u"\\fuzz.lnk");
    out.argument = shortcut_alias_argument(u"\\fuzz.lnk");
    out.alias = shortcut_alias_command(u"\\fuzz.lnk", out.program, out.arguments);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2 || size > 4096) {
        return 0;
    }
    static const bool made = (register_aliases(), true);
    (void)made;
    const size_t pick = (data[0] | data[1] << 8) % kWindow;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string bytes = grown(text, platform::kMaxShortcutBytes - kWindow / 2 + pick);
    const Resolved padded = resolve(bytes);
    if (bytes.size() > platform::kMaxShortcutBytes) {
        fuzz_check(padded == Resolved(), "a shortcut over the limit leads nowhere");
        return 0;
    }
    fuzz_check(padded == resolve(text), "a shortcut within the limit resolves as it reads");
    return 0;
}
