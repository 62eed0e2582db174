/*
 * Sets up a fresh device's start menu. It first registers the organiser's shell aliases in the
 * registry. It then writes the built-in .lnk files below \Windows\Start Menu, each in UTF-16 or
 * 8-bit form, and adds shortcuts for whichever Ostrel programs are installed, before calling
 * write_favorites. Registry values and shortcut files that already exist are left alone, so a
 * second run only fills gaps. is_start_menu_program answers whether a bare program name is one of
 * kMenuPrograms.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// The phone's own programs that only its start menu starts (their entries are
// among init's system programs). They record their arguments as the browser
// does.
constexpr const char* kMenuPrograms[] = {
    "notes.exe", "camera.exe", "fexplore.exe", "shfind.exe", "pimg.exe", "wmplayer.exe",
};

// Shell aliases a fresh phone registers: the organiser's views.
struct Alias {
    const char16_t* name;
    const char16_t* command;
};
constexpr Alias kAliases[] = {
    {u":MSContacts", u"poutlook.exe contacts"},
    {u":MSCalendar", u"poutlook.exe calendar"},
    {u":MSTasks", u"poutlook.exe tasks"},
};

// Real phones carry shortcuts of both kinds: UTF-16 with FF FE and 8-bit.
enum class Encoding { utf16, eight_bit };

struct Shortcut {
    const char* folder;  // below \Windows\Start Menu
    const char* name;
    const char* command;
    Encoding encoding;
};
constexpr Shortcut kShortcuts[] = {
    {"", "Phone.lnk", "\\Windows\\cprog.exe", Encoding::utf16},
    {"", "Messaging.lnk", "\\Windows\\tmail.exe", Encoding::utf16},
    {"", "Contacts.lnk", ":MSContacts", Encoding::utf16},
    {"", "Calendar.lnk", ":MSCalendar", Encoding::utf16},
    {"", "Browser.lnk", "\"\\Windows\\iexplore.exe\"", Encoding::eight_bit},
    {"Programs", "Tasks.lnk", ":MSTasks", Encoding::utf16},
    {"Programs", "Notes.lnk", "\\Windows\\notes.exe", Encoding::eight_bit},
    {"Programs", "Camera.lnk", "\\Windows\\camera.exe", Encoding::eight_bit},
    {"Programs", "Pictures.lnk", "\\Windows\\pimg.exe", Encoding::utf16},
    {"Programs", "Media Player.lnk", "\\Windows\\wmplayer.exe", Encoding::eight_bit},
    {"Programs", "Sync.lnk", "\\Windows\\repllog.exe", Encoding::eight_bit},
    {"Programs", "Help.lnk", "\\Windows\\peghelp.exe", Encoding::utf16},
    {"Programs\\Tools", "Calculator.lnk", "\\Windows\\calc.exe", Encoding::eight_bit},
    {"Programs\\Tools", "File Explorer.lnk", "\\Windows\\fexplore.exe", Encoding::utf16},
    {"Programs\\Tools", "Search.lnk", "\\Windows\\shfind.exe", Encoding::eight_bit},
};

// The Ostrel programs get a shortcut when they are installed.
constexpr const char* kOstrelPrograms[] = {"Pellow", "Magniva", "Lumadex"};

// "<length>#<command>", the length counting the command's characters.
std::string shortcut_bytes(const std::string& command, Encoding encoding) {
    // The length is command.size(), a byte count, which equals the character count for these ASCII
    // commands: \Windows\cprog.exe gives "18#\Windows\cprog.exe", and the quoted browser command
    // gives "23#" followed by the command.
    const std::string text = std::to_string(command.size()) + "#" + command;
    if (encoding == Encoding::eight_bit) {
        return text;
    }
    // After the mark, each UTF-16 code unit is stored low byte first, so the digit 1 (0x0031)
    // becomes the bytes 31 00.
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : platform::utf8_to_utf16(text)) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A shortcut already there is the user's and stays. The folder is a device
// folder below the root, matched as the programs match it.
bool write_shortcut(const std::string& folder, const std::string& name, const std::string& command,
                    Encoding encoding) {
    // The device path is a backslash plus the folder, mapped to a host path; an empty result leads
    // to the error message below.
    const auto host = platform::Device::current().host_path(platform::utf8_to_utf16("\\" + folder));
    const fs::path file = host.value_or(fs::path()) / name;
    std::error_code error;
    // If exists reports an error it returns false, so the shortcut is written anyway.
    if (host && fs::exists(file, error)) {
        return true;
    }
    // The folders are made before the file, and a failure in any step prints one message and
    // returns false.
    if (!host || !make_private_folders(*host) ||
        !write_private_file(file, shortcut_bytes(command, encoding))) {
        std::fprintf(stderr, "ostrel-device: cannot write the shortcut %s\\%s\n", folder.c_str(),
                     name.c_str());
        return false;
    }
    return true;
}

// Each alias is written as the value "1" under Shell\Rai\<name>, but only when that value cannot
// already be read. The first failure ends the loop, and the aliases written before it stay.
bool write_aliases() {
    for (const Alias& alias : kAliases) {
        const WString key =
            u"HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Shell\\Rai\\" + WString(alias.name);
        WString existing;
        if (!registry_read_string(key, u"1", existing) &&
            !registry_write_string(key, u"1", alias.command)) {
            std::fprintf(stderr, "ostrel-device: cannot register the alias %s\n",
                         platform::utf16_to_utf8(alias.name).c_str());
            return false;
        }
    }
    return true;
}

// Writes the fixed shortcuts in table order and stops at the first failure. Then, for each Ostrel
// program whose .exe is a regular file under \Program Files\Ostrel\<name>, it adds a quoted 8-bit
// shortcut in Programs; absent programs are skipped without error.
bool write_shortcuts(const platform::Device& device) {
    const std::string start_menu = "Windows\\Start Menu";
    for (const Shortcut& shortcut : kShortcuts) {
        // An empty folder places the shortcut directly in the start menu.
        const std::string folder =
            *shortcut.folder ? start_menu + "\\" + shortcut.folder : start_menu;
        if (!write_shortcut(folder, shortcut.name, shortcut.command, shortcut.encoding)) {
            return false;
        }
    }
    for (const std::string program : kOstrelPrograms) {
        const std::string entry = "\\Program Files\\Ostrel\\" + program + "\\" + program + ".exe";
        const auto host = device.host_path(platform::utf8_to_utf16(entry));
        std::error_code error;
        if (host && fs::is_regular_file(*host, error) &&
            !write_shortcut(start_menu + "\\Programs", program + ".lnk", "\"" + entry + "\"",
                            Encoding::eight_bit)) {
            return false;
        }
    }
    return true;
}

}  // namespace

// The steps run in this order, and && stops at the first false, so a failed alias skips both the
// shortcuts and write_favorites.
bool write_start_menu() {
    const platform::Device& device = platform::Device::current();
    return write_aliases() && write_shortcuts(device) && write_favorites();
}

// The match is exact and case-sensitive against kMenuPrograms, so "Notes.exe" or
// "\Windows\notes.exe" does not match.
bool is_start_menu_program(const std::string& name) {
    for (const char* program : kMenuPrograms) {
        if (name == program) {
            return true;
        }
    }
    return false;
}
