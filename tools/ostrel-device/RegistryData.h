#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/WString.h"

// Registry data as the device tool takes it on its command line and prints
// it: "dword:N" (decimal, or hexadecimal after 0x), "hex:0a0b..." for binary
// bytes (commas, blanks and colons between them are allowed), anything else
// a string, "sz:" in front forcing one.
struct RegistryData {
    enum class Kind { Dword, Binary, String };
    Kind kind{Kind::String};
    uint32_t dword{0};
    std::vector<uint8_t> bytes;
    WString text;
};

// The data the text names; nothing, with what is wrong in error ("bad dword",
// "bad hex bytes"), when it is malformed.
std::optional<RegistryData> parse_registry_data(const std::string& text, std::string& error);

// A stored value the way parse_registry_data reads it (a string without "sz:").
std::string describe_registry_value(const platform::RegValue& value);
