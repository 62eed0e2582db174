#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The device profile, <device>/device.conf: "key = value" lines, '#' starts a
// comment line. Keys are case-sensitive; unknown keys are kept and ignored.
class DeviceConfig {
public:
    static DeviceConfig load(const std::filesystem::path& file);
    static DeviceConfig defaults();

    std::optional<std::string> get(const std::string& key) const;
    std::string get_string(const std::string& key, const std::string& fallback = {}) const;
    // Decimal or 0x-prefixed hexadecimal; the fallback when missing or malformed.
    int64_t get_int(const std::string& key, int64_t fallback) const;
    void set(const std::string& key, const std::string& value);

    // The whole profile in file form, keys in the documented order.
    std::string to_text() const;

    struct StorageCard {
        std::string name;              // folder name below the device root
        std::optional<uint64_t> size;  // total bytes; the host volume's when absent
        std::optional<uint64_t> free;  // bytes free; the host volume's when absent
    };
    std::vector<StorageCard> storage_cards() const;

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> order_;
};

}  // namespace platform
