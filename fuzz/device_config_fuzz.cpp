// Reads arbitrary bytes as device.conf, the profile a user edits by hand.
// Loading never throws; the profile written out loads back the same; every
// integer read is either the caller's fallback or exactly the number its text
// spells ("-"? then decimal digits or 0x and hexadecimal digits, within
// int64); storage cards have clean names and sizes from their keys.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/platform/device/DeviceConfig.h"

namespace {

using platform::DeviceConfig;

// The number the text spells by the profile's documented rule, on its own.
std::optional<int64_t> spelled_number(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // -2^63 is the one value whose magnitude is beyond INT64_MAX.
    const uint64_t largest = uint64_t{INT64_MAX} + (negative ? 1 : 0);
    uint64_t value = 0;
    for (const char c : text) {
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        if (value > (largest - digit) / base) {
            return std::nullopt;
        }
        value = value * base + digit;
    }
    return negative ? static_cast<int64_t>(0 - value) : static_cast<int64_t>(value);
}

// The keys of a profile, from its file form.
std::vector<std::string> keys_of(const DeviceConfig& config) {
    std::vector<std::string> keys;
    const std::string text = config.to_text();
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end - start);
        start = end == std::string::npos ? text.size() : end + 1;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        keys.push_back(line.substr(0, line.find(" = ")));
    }
    return keys;
}

void check_int(const DeviceConfig& config, const std::string& key) {
    constexpr int64_t kFallbackA = 0x5A5A5A5A5A5A;
    constexpr int64_t kFallbackB = -0x123456789;
    const int64_t a = config.get_int(key, kFallbackA);
    const int64_t b = config.get_int(key, kFallbackB);
    if (a == kFallbackA && b == kFallbackB) {
        return;
    }
    fuzz_check(a == b, "a number read does not depend on the fallback");
    const auto spelled = spelled_number(config.get_string(key));
    fuzz_check(spelled.has_value(), "only a well-formed number reads as one");
    fuzz_check(*spelled == a, "a number reads as the value its text spells");
}

void check_cards(const DeviceConfig& config) {
    for (const auto& card : config.storage_cards()) {
        fuzz_check(!card.name.empty(), "a storage card has a name");
        fuzz_check(card.name.find(',') == std::string::npos, "a card name holds no comma");
        const char ends[] = {card.name.front(), card.name.back()};
        for (const char c : ends) {
            fuzz_check(c != ' ' && c != '\t' && c != '\r', "a card name is trimmed");
        }
        if (card.size) {
            fuzz_check(static_cast<int64_t>(*card.size) ==
                           config.get_int("card." + card.name + ".size", -1),
                       "a card size is the number of its key");
        }
        if (card.free) {
            fuzz_check(static_cast<int64_t>(*card.free) ==
                           config.get_int("card." + card.name + ".free", -1),
                       "a card's free count is the number of its key");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 16)) {
        return 0;
    }
    static const std::filesystem::path file = TempDevice::root() / "device.conf";
    TempDevice::write_file(file, std::string(reinterpret_cast<const char*>(data), size));
    try {
        const DeviceConfig config = DeviceConfig::load(file);
        const std::vector<std::string> keys = keys_of(config);
        for (const std::string& key : keys) {
            check_int(config, key);
        }
        check_cards(config);

        TempDevice::write_file(file, config.to_text());
        const DeviceConfig again = DeviceConfig::load(file);
        fuzz_check(again.to_text() == config.to_text(), "a written profile loads back the same");
    } catch (...) {
        fuzz_check(false, "reading the profile never throws");
    }
    return 0;
}
