#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "framework/foundation/system/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"

using platform::RegType;
using platform::RegValue;

namespace {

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

std::string describe(const RegValue& value) {
    char buffer[8];
    switch (value.type) {
        case RegType::Dword: {
            uint32_t v = 0;
            for (size_t i = 0; i < 4 && i < value.data.size(); ++i) {
                v |= uint32_t{value.data[i]} << (8 * i);
            }
            return "dword:" + std::to_string(v);
        }
        case RegType::String: {
            WString text;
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
            std::string text = "hex:";
            for (const uint8_t b : value.data) {
                std::snprintf(buffer, sizeof buffer, "%02x", b);
                text += buffer;
            }
            return text;
        }
    }
}

int get_value(const WString& key, const WString& name) {
    platform::RegistryStore* store = platform::RegistryStore::current();
    const auto store_key = registry_store_key(key);
    RegValue value;
    if (!store_key || !store || !store->get(*store_key, name, value)) {
        std::fprintf(stderr, "ostrel-device: no value\n");
        return 1;
    }
    std::printf("%s\n", describe(value).c_str());
    return 0;
}

int set_value(const WString& key, const WString& name, const std::string& data) {
    const auto store_key = registry_store_key(key);
    if (!store_key) {
        std::fprintf(stderr,
                     "ostrel-device: the key must start with a root such as "
                     "HKEY_CURRENT_USER\\\n");
        return 2;
    }
    bool ok = false;
    if (data.rfind("dword:", 0) == 0) {
        char* end = nullptr;
        const unsigned long long v = std::strtoull(data.c_str() + 6, &end, 0);
        if (data.size() == 6 || *end != 0 || v > 0xFFFFFFFFull) {
            std::fprintf(stderr, "ostrel-device: bad dword '%s'\n", data.c_str());
            return 2;
        }
        ok = registry_write_dword(key, name, static_cast<uint32_t>(v));
    } else if (data.rfind("hex:", 0) == 0) {
        RegValue value{RegType::Binary, {}};
        if (!parse_hex(data.substr(4), value.data)) {
            std::fprintf(stderr, "ostrel-device: bad hex bytes '%s'\n", data.c_str());
            return 2;
        }
        platform::RegistryStore* store = platform::RegistryStore::current();
        ok = store && store->set(*store_key, name, value);
    } else {
        const std::string text = data.rfind("sz:", 0) == 0 ? data.substr(3) : data;
        ok = registry_write_string(key, name, platform::utf8_to_utf16(text));
    }
    if (!ok) {
        std::fprintf(stderr, "ostrel-device: cannot write the registry\n");
        return 1;
    }
    return 0;
}

}  // namespace

int registry_command(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: ostrel-device reg get|set|del KEY VALUE [DATA]\n");
        return 2;
    }
    const WString key = platform::utf8_to_utf16(args[1]);
    const WString name = platform::utf8_to_utf16(args[2]);
    if (args[0] == "get" && args.size() == 3) {
        return get_value(key, name);
    }
    if (args[0] == "set" && args.size() == 4) {
        return set_value(key, name, args[3]);
    }
    if (args[0] == "del" && args.size() == 3) {
        if (!registry_delete_value(key, name)) {
            std::fprintf(stderr, "ostrel-device: no value\n");
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "usage: ostrel-device reg get|set|del KEY VALUE [DATA]\n");
    return 2;
}

int show_journal(const std::vector<std::string>& args) {
    if (!args.empty()) {
        std::fprintf(stderr, "ostrel-device: journal takes no arguments\n");
        return 2;
    }
    std::ifstream in(platform::Device::current().journal_file());
    std::cout << in.rdbuf();
    return 0;
}
