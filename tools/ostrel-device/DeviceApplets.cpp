#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/foundation/libraries/AppletLibrary.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/device/DeviceConfig.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceFiles.h"
#include "tools/ostrel-device/DeviceTool.h"

using namespace foundation;

namespace fs = std::filesystem;

namespace {

// The device model the applets are numbered for: its own library holds the
// battery at index 7, and the system's library follows the numbering every
// model shares (power 3, memory 4, clock 16, Wi-Fi 17, phone 20, Bluetooth 23).
constexpr const char* kModel = "WIZA200";
// The oem_info value that write_model replaces; any other value is left as it is.
constexpr const char* kDefaultModel = "Ostrel Virtual Phone";

// One descriptor block: the applet's name, its description and the stem of its bitmap in
// \Windows\Icons.
struct Applet {
    const char* name;
    const char* info;
    const char* picture;
};

struct Library {
    const char* file;
    std::vector<Applet> applets;
};

// Built once, on the first call. Positions are the applet indexes, so order matters: in
// cplmain.cpl "Clock & Alarms" is the 17th entry and so index 16, and "Bluetooth" is index 23; in
// mycpl.cpl "Battery" is index 7. Inserting or reordering an entry renumbers every entry after it.
const std::vector<Library>& libraries() {
    static const std::vector<Library> all = {
        {"cplmain.cpl",
         {
             {"Owner Information", "Your name and how to reach you", "applet_about"},
             {"Password", "The password that locks the phone", "applet_lock"},
             {"Sounds & Notifications", "Ring tones, alerts and key clicks", "applet_sounds"},
             {"Power", "Battery level and power saving", "applet_power"},
             {"Memory", "Storage and running programs", "applet_memory"},
             {"About", "Version and device information", "applet_about"},
             {"Backlight", "Screen brightness and timeout", "applet_screen"},
             {"Screen", "Orientation, alignment and text size", "applet_screen"},
             {"Input", "Input methods and word completion", "applet_settings"},
             {"Menus", "What the start menu shows", "applet_settings"},
             {"Buttons", "What the hardware buttons start", "applet_settings"},
             {"Today", "The home screen's items", "applet_settings"},
             {"Regional Settings", "Language, numbers, dates and currency", "applet_regional"},
             {"Remove Programs", "Programs stored in memory", "applet_memory"},
             {"Beam", "Receiving files from other devices", "applet_settings"},
             {"Connections", "Internet, work and modem connections", "applet_settings"},
             {"Clock & Alarms", "Time, date and alarms", "applet_clock"},
             {"Wi-Fi", "Wireless networks", "applet_wifi"},
             {"Certificates", "Certificates that identify you and others", "applet_lock"},
             {"Error Reporting", "Sending error reports", "applet_settings"},
             {"Phone", "Network, ring type and call options", "applet_phone"},
             {"Lock", "Locking the phone when idle", "applet_lock"},
             {"Encryption", "Encrypting files on storage cards", "applet_lock"},
             {"Bluetooth", "Bluetooth radio and devices", "applet_bluetooth"},
         }},
        {"mycpl.cpl",
         {
             {"Device Information", "Hardware and software versions", "applet_about"},
             {"Key Lights", "Lights of the keypad", "applet_screen"},
             {"Audio", "Volume and microphone gain", "applet_sounds"},
             {"Touch", "Touch screen sensitivity", "applet_screen"},
             {"Button Lock", "Locking the buttons", "applet_lock"},
             {"Startup", "What runs when the phone starts", "applet_settings"},
             {"Customer Feedback", "Sending anonymous usage data", "applet_settings"},
             {"Battery", "Battery level and charging", "applet_power"},
         }},
    };
    return all;
}

std::string descriptor_text(const Library& library) {
    // For "Owner Information" the block is "applet = Owner Information", "info = Your name and how
    // to reach you" and "icon = \Windows\Icons\applet_about.bmp", in the folder that install_icons
    // fills with the build's bitmaps.
    std::string text =
        "# Ostrel control-panel applets: \"applet\" begins the next index (0 first).\n";
    for (const Applet& applet : library.applets) {
        text += "applet = " + std::string(applet.name) + "\n";
        text += "info = " + std::string(applet.info) + "\n";
        text += "icon = \\Windows\\Icons\\" + std::string(applet.picture) + ".bmp\n";
    }
    return text;
}

// The model's name as the device's OEM text, unless the profile names
// another model already.
bool write_model(const platform::Device& device) {
    // Only a profile that still names kDefaultModel is rewritten; any other model returns true
    // untouched, so running the installation again changes nothing.
    platform::DeviceConfig config = platform::DeviceConfig::load(device.config_file());
    if (config.get_string("oem_info") != kDefaultModel) {
        return true;
    }
    config.set("oem_info", kModel);
    return write_private_file(device.config_file(), config.to_text());
}

// "<file>,<index>": the descriptor (in \Windows unless a path is given) and
// the applet's index.
bool split_applet_key(const std::string& key, std::string& file, int& index) {
    // The last comma splits the key, so a file name may itself contain commas. Refused: no comma,
    // an empty file or index, more than three characters after the comma, or any non-digit there.
    // For "cplmain.cpl,16" the comma is at 11 and 14 - 11 = 3, giving index 16; "x.cpl,1234" gives
    // 10 - 5 = 5 and fails. At most three digits and no sign keep std::stoi in range and the index
    // non-negative.
    const size_t comma = key.rfind(',');
    if (comma == std::string::npos || comma == 0 || comma + 1 == key.size() ||
        key.size() - comma > 4 || key.find_first_not_of("0123456789", comma + 1) != key.npos) {
        return false;
    }
    file = key.substr(0, comma);
    // A name without a backslash is looked up in \Windows; a name with one is used as given.
    file = file.find('\\') == std::string::npos ? "\\Windows\\" + file : file;
    index = std::stoi(key.substr(comma + 1));
    return true;
}

}  // namespace

int install_applets() {
    platform::Device& device = platform::Device::current();
    for (const Library& library : libraries()) {
        // Each library goes to <fs_root>/Windows, and the first write that fails stops the loop,
        // leaving the earlier descriptors written.
        const fs::path file = device.fs_root() / "Windows" / library.file;
        if (!write_private_file(file, descriptor_text(library))) {
            std::fprintf(stderr, "ostrel-device: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    if (!write_model(device)) {
        std::fprintf(stderr, "ostrel-device: cannot write %s\n", device.config_file().c_str());
        return 1;
    }
    // Reloaded so that the running device sees the model just written.
    device.reload_config();
    return 0;
}

int start_applet(const std::vector<std::string>& args) {
    // args[0] is the program's own name; without a key there is nothing to record.
    if (args.size() < 2) {
        return 0;  // the control panel itself
    }
    std::string file;
    int index = 0;
    const auto library = split_applet_key(args[1], file, index)
                             ? AppletLibrary::open(platform::utf8_to_utf16(file))
                             : nullptr;
    // The index is checked against the applets that the opened descriptor lists, not against
    // libraries(), so the descriptor on the device decides what exists; the cast is exact because
    // split_applet_key never yields a negative index.
    if (!library || static_cast<size_t>(index) >= library->applets().size()) {
        std::fprintf(stderr, "ctlpnl: no applet %s\n", args[1].c_str());
        return 1;
    }
    // The name comes from the opened library, and the journal text holds the resolved file, the
    // index and that name, e.g. "\Windows\cplmain.cpl,16 Clock & Alarms".
    const WString name = library->applets()[index].name;
    platform::journal("applet",
                      platform::utf8_to_utf16(file + "," + std::to_string(index) + " ") + name);
    return 0;
}
