/*
 * Builds the phone-related answers the device gives to programs. These are placing a call, opening
 * an address in the browser, the OEM text, a query-string description of the device and the list
 * of emergency numbers. The device description combines values from several sources: integers and
 * strings from the device config, memory totals read from the host's /proc/meminfo, the screen,
 * and each storage card found by find_drives. Every function reads its sources afresh on each call
 * and keeps no state between calls.
 */
#include "framework/foundation/phone/PhoneServices.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/foundation/io/FileSearch.h"
#include "framework/foundation/io/FileSystem.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"

namespace foundation {

namespace {

// The limit is counted in UTF-16 code units, because substr is applied after the text has been
// converted.
constexpr size_t kMaxOemInfo = 1024;

// Physical memory in bytes from the host: the total and what is available.
struct HostMemory {
    uint64_t total{0};
    uint64_t available{0};
};

// Reads each line as a name followed by a number, then drops the rest of the line (the unit) with
// getline. Values in kB are multiplied by 1024. If the file is missing, or a line's second token
// is not a number, reading stops and the fields not yet seen stay 0.
HostMemory host_memory() {
    HostMemory memory;
    std::ifstream in("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    while (in >> name >> kilobytes) {
        std::getline(in, unit);
        if (name == "MemTotal:") {
            memory.total = kilobytes * 1024;
        } else if (name == "MemAvailable:") {
            memory.available = kilobytes * 1024;
        }
    }
    return memory;
}

// Shifting by 20 divides by 1048576 and drops the remainder, so 3,000,000 bytes gives "2".
std::string megabytes(uint64_t bytes) {
    return std::to_string(bytes >> 20);
}

// "&cardn=...&cardntotal=...&cardnfree=..." for each storage card.
WString card_keys() {
    FileSearchResult cards;
    find_drives(cards);
    WString keys;
    int n = 0;
    for (const WString& card : cards.folders) {
        const uint64_t total = disk_size(card);
        // A card reporting size 0 is skipped without using up a number. For example, if the cards
        // are A (size 0) and B, then B becomes card0.
        if (total == 0) {
            continue;
        }
        const WString number = platform::utf8_to_utf16(std::to_string(n++));
        keys += u"&card" + number + u"=" + card;
        keys += u"&card" + number + u"total=" + platform::utf8_to_utf16(megabytes(total));
        keys += u"&card" + number + u"free=" + platform::utf8_to_utf16(megabytes(disk_free(card)));
    }
    return keys;
}

}  // namespace

bool make_phone_call(WStringView number) {
    // When the "phone" key is absent, the default of 1 counts as having a phone.
    if (platform::Device::current().config().get_int("phone", 1) == 0) {
        return false;
    }
    platform::journal("call", number);
    return true;
}

bool open_url(WStringView address) {
    return platform::launch(u"\\Windows\\iexplore.exe",
                            platform::join_command_line({WString(address)}));
}

WString get_oem_info() {
    const WString text =
        platform::utf8_to_utf16(platform::Device::current().config().get_string("oem_info"));
    // substr returns the whole string when it is shorter than the limit.
    return text.substr(0, kMaxOemInfo);
}

WString get_device_info() {
    const auto& config = platform::Device::current().config();
    const auto number = [&](const char* key) { return std::to_string(config.get_int(key, 0)); };
    const HostMemory memory = host_memory();
    const ScreenInfo screen = get_screen_info();
    std::string head =
        "v=1&OSmajor=" + number("os_major") + "&OSminor=" + number("os_minor") +
        "&OSbuild=" + number("os_build") + "&OSplatform=" + number("os_platform") +
        "&OSname=" + config.get_string("os_name") + "&RAMtotal=" + megabytes(memory.total) +
        "&RAMfree=" + megabytes(memory.available) + "&sx=" + std::to_string(screen.width) +
        "&sy=" + std::to_string(screen.height) + "&dpi=" + std::to_string(screen.dpi);
    WString info = platform::utf8_to_utf16(head) + card_keys() + u"&OEM=" + get_oem_info();
    const std::string platform_type = config.get_string("platform_type");
    // An empty platform_type leaves out the &PFtype= key entirely.
    if (!platform_type.empty()) {
        info += u"&PFtype=" + platform::utf8_to_utf16(platform_type);
    }
    return info;
}

int query_emergency_numbers(WChar* buffer, size_t units) {
    // A zero-sized buffer is reported as 1 and is not written to.
    if (units == 0) {
        return 1;
    }
    // Zero-filling first makes every gap a terminator already, so the copy only writes the
    // characters of each number.
    std::fill(buffer, buffer + units, WChar{0});
    std::stringstream list(
        platform::Device::current().config().get_string("emergency_numbers", ""));
    std::string number;
    size_t at = 0;
    // Empty entries, as in "112,,911", are skipped.
    while (std::getline(list, number, ',')) {
        const WString wide = platform::utf8_to_utf16(number);
        if (wide.empty()) {
            continue;
        }
        // Keep room for the terminating zero and the final empty string.
        if (at + wide.size() + 2 > units) {
            break;
        }
        std::copy(wide.begin(), wide.end(), buffer + at);
        // Each number is followed by one zero left from the fill. For example, with 10 units and
        // the list "112,911,1": "112" needs 0+3+2=5 and sets at to 4, "911" needs 4+3+2=9 and sets
        // at to 8, and "1" would need 11, so the loop stops and the result is still 0.
        at += wide.size() + 1;
    }
    return 0;
}

}  // namespace foundation
