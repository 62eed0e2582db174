/*
 * Records a call in the platform journal, and reads emergency numbers from the device
 * configuration into a packed list of zero-terminated strings.
 */
#include "framework/foundation/system/PhoneServices.h"

#include <algorithm>
#include <sstream>

#include "framework/platform/device/Device.h"
#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/text/Unicode.h"

bool make_phone_call(WStringView number) {
    platform::journal("call", number);
    return true;
}

int query_emergency_numbers(WChar* buffer, size_t units) {
    if (units == 0) {
        return 1;
    }
    std::fill(buffer, buffer + units, WChar{0});
    std::stringstream list(
        platform::Device::current().config().get_string("emergency_numbers", ""));
    std::string number;
    size_t at = 0;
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
        // Each number takes its units plus one zero: "112,911" with room for 10 units fills 112,
        // zero, 911, zero, and the zeroed buffer supplies the final empty string.
        at += wide.size() + 1;
    }
    return 0;
}
