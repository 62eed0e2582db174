// Reads arbitrary text as the data of "ostrel-device reg set", the way the
// tool reads its last argument (so up to the first NUL). A dword read must
// fit 32 bits and bytes must be whole; every value stored from what was read
// must print, the way "reg get" prints it, as text that reads back the same.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/RegistryData.h"

namespace {

using platform::RegType;
using platform::RegValue;

// The value as the registry stores it.
RegValue stored(const RegistryData& data) {
    switch (data.kind) {
        case RegistryData::Kind::Dword: {
            RegValue value{RegType::Dword, {}};
            for (int i = 0; i < 4; ++i) {
                value.data.push_back(static_cast<uint8_t>(data.dword >> (8 * i)));
            }
            return value;
        }
        case RegistryData::Kind::Binary:
            return {RegType::Binary, data.bytes};
        case RegistryData::Kind::String:
            break;
    }
    RegValue value{RegType::String, {}};
    for (const WChar unit : data.text) {
        value.data.push_back(static_cast<uint8_t>(unit & 0xFF));
        value.data.push_back(static_cast<uint8_t>(unit >> 8));
    }
    value.data.push_back(0);
    value.data.push_back(0);
    return value;
}

// Whether text would read as something other than a plain string.
bool has_prefix(const std::string& text) {
    return text.rfind("dword:", 0) == 0 || text.rfind("hex:", 0) == 0 || text.rfind("sz:", 0) == 0;
}

void check_printed(const RegistryData& data) {
    const std::string printed = describe_registry_value(stored(data));
    std::string error;
    const auto again = parse_registry_data(printed, error);
    if (data.kind == RegistryData::Kind::String) {
        fuzz_check(printed == platform::utf16_to_utf8(data.text),
                   "a string prints as its UTF-8 text");
        if (has_prefix(printed)) {
            return;  // printed as stored; reading it back needs the sz: prefix
        }
    }
    fuzz_check(again.has_value(), "a printed value reads");
    fuzz_check(again->kind == data.kind, "a printed value reads as its kind");
    fuzz_check(again->dword == data.dword && again->bytes == data.bytes,
               "a printed value reads back the same");
    if (data.kind == RegistryData::Kind::String) {
        fuzz_check(platform::utf16_to_utf8(again->text) == printed, "a printed string reads back");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 4096) {
        return 0;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
    std::string error;
    const auto read = parse_registry_data(text, error);
    if (!read) {
        fuzz_check(error == "bad dword" || error == "bad hex bytes", "a refusal says why");
        return 0;
    }
    if (read->kind == RegistryData::Kind::Binary) {
        fuzz_check(read->bytes.size() * 2 <= text.size() - 4, "every byte takes two digits");
    }
    check_printed(*read);
    return 0;
}
