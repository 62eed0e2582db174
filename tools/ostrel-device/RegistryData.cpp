/*
 * Converts registry data between the tool's command-line text and stored RegValues.
 * parse_registry_data chooses the kind from a dword:, hex: or sz: prefix, and
 * describe_registry_value prints a stored value back in a form parse_registry_data reads.
 */
#include "tools/ostrel-device/RegistryData.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "framework/platform/text/Unicode.h"

using platform::RegType;
using platform::RegValue;

namespace {

// Separators are dropped before pairing, so digits pair across them: "0a,0b" gives 0a 0b, and
// "a,b" gives the single byte ab. An odd digit count fails, an empty text succeeds with no bytes,
// and bytes are appended to out.
bool parse_hex(const std::string& text, std::vector<uint8_t>& out) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += c;
        } else if (c != ',' && c != ' ' && c != ':') {
            return false;
        }
    }
    if (digits.size() % 2 != 0) {
        return false;
    }
    for (size_t i = 0; i < digits.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(digits.substr(i, 2), nullptr, 16)));
    }
    return true;
}

}  // namespace

std::optional<RegistryData> parse_registry_data(const std::string& text, std::string& error) {
    RegistryData data;
    if (text.rfind("dword:", 0) == 0) {
        char* end = nullptr;
        // Base 0 lets strtoull read 0x hexadecimal as well as decimal, e.g. dword:0x10 gives 16;
        // "dword:" alone, trailing characters and values above 0xFFFFFFFF are rejected.
        const unsigned long long v = std::strtoull(text.c_str() + 6, &end, 0);
        if (text.size() == 6 || *end != 0 || v > 0xFFFFFFFFull) {
            error = "bad dword";
            return std::nullopt;
        }
        data.kind = RegistryData::Kind::Dword;
        data.dword = static_cast<uint32_t>(v);
    } else if (text.rfind("hex:", 0) == 0) {
        if (!parse_hex(text.substr(4), data.bytes)) {
            error = "bad hex bytes";
            return std::nullopt;
        }
        data.kind = RegistryData::Kind::Binary;
    } else {
        // kind stays String by default; "sz:" is stripped only at the front, so "sz:dword:5"
        // stores the text dword:5.
        data.text = platform::utf8_to_utf16(text.rfind("sz:", 0) == 0 ? text.substr(3) : text);
    }
    return data;
}

std::string describe_registry_value(const RegValue& value) {
    char buffer[8];
    switch (value.type) {
        case RegType::Dword: {
            uint32_t v = 0;
            // Little-endian, with missing high bytes counted as zero: the bytes 05 01 give 0x0105,
            // printed as dword:261.
            for (size_t i = 0; i < 4 && i < value.data.size(); ++i) {
                v |= uint32_t{value.data[i]} << (8 * i);
            }
            return "dword:" + std::to_string(v);
        }
        case RegType::String: {
            WString text;
            // UTF-16 little-endian units up to the first zero unit; an odd last byte is ignored.
            for (size_t i = 0; i + 1 < value.data.size(); i += 2) {
                const WChar unit = static_cast<WChar>(value.data[i] | (value.data[i + 1] << 8));
                if (unit == 0) {
                    break;
                }
                text += unit;
            }
            return platform::utf16_to_utf8(text);
        }
        default: {
            // Two lowercase digits a byte without separators, which parse_hex reads back.
            std::string text = "hex:";
            for (const uint8_t b : value.data) {
                std::snprintf(buffer, sizeof buffer, "%02x", b);
                text += buffer;
            }
            return text;
        }
    }
}
