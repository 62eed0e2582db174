// Reads arbitrary bytes as a start menu shortcut (".lnk": UTF-16 with FF FE or
// 8-bit text, "<length>#<command>") and resolves it as the shell does, with a
// few shell aliases registered: one to a program, one with arguments, a chain
// and one that names itself. Resolving always ends; the program it finds is
// empty or a lower-case path from the root, and a shortcut without a command
// leads nowhere.

#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Strings.h"
#include "shell/launch/Shortcuts.h"

using namespace panemo;

namespace {

void register_aliases() {
    TempDevice::root();
    const struct {
        const char16_t* name;
        const char16_t* command;
    } aliases[] = {
        {u":MSContacts", u"poutlook.exe contacts"},
        {u":Web", u"\"\\Windows\\iexplore.exe\" http://example.com/"},
        {u":Next", u":Web?x"},
        {u":Loop", u":Loop"},
        {u":Empty", u""},
    };
    for (const auto& alias : aliases) {
        registry_write_string(WString(kShellAliasKey) + alias.name, u"1", alias.command);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    static const bool made = (register_aliases(), true);
    (void)made;
    TempDevice::write_file(TempDevice::fs_root() / "fuzz.lnk",
                           std::string(reinterpret_cast<const char*>(data), size));
    const WString shortcut = u"\\fuzz.lnk";
    const WString target = resolve_shortcut(shortcut);
    fuzz_check(target.empty() || target[0] == u'\\', "a program path starts at the root");
    fuzz_check(to_lower(target) == target, "a program path is in lower case");
    const WString argument = shortcut_alias_argument(shortcut);
    WString name = to_lower(file_title(target));
    program_alias(name, shortcut);
    if (std::string_view(reinterpret_cast<const char*>(data), size).find('#') ==
        std::string_view::npos) {
        fuzz_check(target.empty() && argument.empty() && name.empty(),
                   "a shortcut without a command leads nowhere");
    }
    return 0;
}
