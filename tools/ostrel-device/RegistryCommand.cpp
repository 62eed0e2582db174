#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "framework/foundation/system/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/RegistryData.h"

using platform::RegType;
using platform::RegValue;

namespace {

int get_value(const WString& key, const WString& name) {
    platform::RegistryStore* store = platform::RegistryStore::current();
    const auto store_key = registry_store_key(key);
    RegValue value;
    if (!store_key || !store || !store->get(*store_key, name, value)) {
        std::fprintf(stderr, "ostrel-device: no value\n");
        return 1;
    }
    std::printf("%s\n", describe_registry_value(value).c_str());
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
    std::string error;
    const auto parsed = parse_registry_data(data, error);
    if (!parsed) {
        std::fprintf(stderr, "ostrel-device: %s '%s'\n", error.c_str(), data.c_str());
        return 2;
    }
    bool ok = false;
    switch (parsed->kind) {
        case RegistryData::Kind::Dword:
            ok = registry_write_dword(key, name, parsed->dword);
            break;
        case RegistryData::Kind::Binary: {
            platform::RegistryStore* store = platform::RegistryStore::current();
            ok = store && store->set(*store_key, name, RegValue{RegType::Binary, parsed->bytes});
            break;
        }
        case RegistryData::Kind::String:
            ok = registry_write_string(key, name, parsed->text);
            break;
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
