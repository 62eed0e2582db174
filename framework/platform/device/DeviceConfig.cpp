/*
 * Holds the device profile as text keys and values, starting from built-in defaults that a profile
 * file overrides key by key. values_ maps each key to its value and order_ keeps the order in
 * which keys were first set, so to_text writes the defaults in their listed order and then any new
 * keys from the file in file order. Typed values are parsed when asked for: get_int takes decimal
 * or 0x hexadecimal with an optional minus, and storage_cards splits a comma list and looks up
 * each card's size and free keys.
 */
#include "framework/platform/device/DeviceConfig.h"

#include <charconv>
#include <limits>
#include <sstream>

#include "framework/platform/device/RegularFile.h"
#include "framework/platform/text/AsciiText.h"
#include "framework/platform/text/KeyValueLines.h"

namespace platform {
namespace {

// 1 MiB; a larger profile is refused and reported by read_regular_file, and the defaults stand.
constexpr size_t kMaxProfileBytes = 1024 * 1024;

// The documented keys with their default values, in file order.
const std::vector<std::pair<std::string, std::string>>& default_rows() {
    static const std::vector<std::pair<std::string, std::string>> rows = {
        {"screen_width", "480"},
        {"screen_height", "640"},
        {"dpi", "192"},
        // The system icon size of a 192-dpi screen: twice the 32 of 96 dpi.
        {"SM_CXICON", "64"},
        {"SM_CYICON", "64"},
        {"orientation", "0"},
        {"platform_type", "PocketPC"},
        {"os_major", "5"},
        {"os_minor", "2"},
        {"os_build", "21234"},
        {"os_platform", "3"},
        {"os_name", ""},
        {"oem_info", "Ostrel Virtual Phone"},
        {"language_id", "0x0409"},
        {"locale", "en-US"},
        {"time_zone", ""},
        {"emergency_numbers", "112,911"},
        {"phone", "1"},
        {"open_urls_on_host", "0"},
        {"system_size", "268435456"},
        {"storage_cards", "Storage Card"},
        {"card.Storage Card.size", "2147483648"},
        {"card.Storage Card.free", "1073741824"},
    };
    return rows;
}

}  // namespace

DeviceConfig DeviceConfig::defaults() {
    DeviceConfig config;
    for (const auto& [key, value] : default_rows()) {
        config.set(key, value);
    }
    return config;
}

DeviceConfig DeviceConfig::load(const std::filesystem::path& file) {
    DeviceConfig config = defaults();
    // A profile that is not a regular file (or absurdly large) is not read:
    // the defaults stand, as for a missing one.
    const std::string text = read_regular_file(file, kMaxProfileBytes).value_or(std::string());
    KeyValueLines<char> lines(text);
    // Lines without an '=' set nothing; a key given twice keeps its last value but the place of
    // its first.
    for (KeyValueLine<char> line; lines.next(line);) {
        if (line.has_equals) {
            config.set(std::string(line.key), std::string(line.value));
        }
    }
    return config;
}

std::optional<std::string> DeviceConfig::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::string DeviceConfig::get_string(const std::string& key, const std::string& fallback) const {
    return get(key).value_or(fallback);
}

int64_t DeviceConfig::get_int(const std::string& key, int64_t fallback) const {
    const auto text = get(key);
    if (!text || text->empty()) {
        return fallback;
    }
    std::string_view digits = *text;
    const bool negative = digits.front() == '-';
    if (negative) {
        digits.remove_prefix(1);
    }
    int base = 10;
    // The prefix counts only when digits follow it: "0x" alone stays base 10, parses only the "0"
    // and so gives the fallback.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    // The magnitude is read unsigned, which takes no second sign, and then
    // checked against the range of its sign: -2^63 is the one value whose
    // magnitude does not fit the signed type.
    constexpr uint64_t kLargest = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Trailing text, a '+' or a second '-' fails here. "9223372036854775808" exceeds kLargest and
    // gives the fallback, while "-9223372036854775808" is allowed one more and passes.
    if (error != std::errc() || end != digits.data() + digits.size() ||
        magnitude > kLargest + (negative ? 1 : 0)) {
        return fallback;
    }
    if (!negative) {
        return static_cast<int64_t>(magnitude);
    }
    // Negating a magnitude up to kLargest cannot overflow; the single larger magnitude maps
    // straight to the minimum.
    return magnitude > kLargest ? std::numeric_limits<int64_t>::min()
                                : -static_cast<int64_t>(magnitude);
}

void DeviceConfig::set(const std::string& key, const std::string& value) {
    // A key's first set fixes its place in order_; later sets only replace the value, so to_text
    // never writes a key twice.
    if (values_.find(key) == values_.end()) {
        order_.push_back(key);
    }
    values_[key] = value;
}

std::string DeviceConfig::to_text() const {
    std::ostringstream out;
    out << "# Ostrel device profile: key = value; see docs/device.md\n";
    for (const auto& key : order_) {
        // at() finds every key here, because set adds to values_ each key it appends to order_.
        out << key << " = " << values_.at(key) << "\n";
    }
    return out.str();
}

std::vector<DeviceConfig::StorageCard> DeviceConfig::storage_cards() const {
    std::vector<StorageCard> cards;
    std::stringstream list(get_string("storage_cards"));
    std::string name;
    // "Storage Card, ,SD" gives the cards "Storage Card" and "SD": names are trimmed and empty
    // ones skipped.
    while (std::getline(list, name, ',')) {
        name = std::string(trim_blank_or_cr(name));
        if (name.empty()) {
            continue;
        }
        StorageCard card{name, std::nullopt, std::nullopt};
        // -1 stands for a missing or malformed value; a negative value in the profile is treated
        // the same and leaves the field empty.
        if (const int64_t size = get_int("card." + name + ".size", -1); size >= 0) {
            card.size = static_cast<uint64_t>(size);
        }
        if (const int64_t free = get_int("card." + name + ".free", -1); free >= 0) {
            card.free = static_cast<uint64_t>(free);
        }
        cards.push_back(card);
    }
    return cards;
}

}  // namespace platform
