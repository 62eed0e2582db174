/*
 * Implements the device tool's reg and journal commands. registry_command checks the verb and
 * argument count, converts KEY and VALUE to UTF-16 and hands them to get_value, set_value or
 * delete_value. Each of these first turns the key into a store key with registry_store_key and
 * treats a key without a root as a usage error. Values are read and written through the current
 * RegistryStore or the registry_write_* helpers, and parsed and printed with RegistryData's
 * functions; failures name the device's registry file. show_journal prints the device's journal
 * file through escape_lines.
 */
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "framework/foundation/registry/Registry.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/common/ToolFiles.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"
#include "tools/ostrel-device/RegistryData.h"

using namespace foundation;

using platform::RegType;
using platform::RegValue;

// Every malformed reg command returns through kRegistryUsage.wrong with its problem text.
extern const ToolUsage kRegistryUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] reg get KEY VALUE\n"
    "       ostrel-device [--device DIR] reg set KEY VALUE DATA\n"
    "       ostrel-device [--device DIR] reg del KEY VALUE\n"
    "KEY begins with its root (HKEY_CURRENT_USER\\..., HKEY_LOCAL_MACHINE\\...). DATA is\n"
    "dword:N (decimal or 0x hexadecimal), hex:BYTES or a string (sz: forces a string).\n"};

extern const ToolUsage kJournalUsage{"ostrel-device",
                                     "usage: ostrel-device [--device DIR] journal\n"
                                     "Prints the device's journal, one event a line.\n"};

namespace {

// A journal grows a line a program start; this is years of use.
constexpr size_t kMaxJournalBytes = 256 << 20;

// The key's root is checked before the store, so a key without a root is a usage error even when
// the registry cannot be opened. A found value is printed in the form set accepts, e.g. dword:5.
int get_value(const WString& key, const WString& name) {
    platform::RegistryStore* store = platform::RegistryStore::current();
    const auto store_key = registry_store_key(key);
    RegValue value;
    if (!store_key) {
        return kRegistryUsage.wrong("the key must start with a root such as HKEY_CURRENT_USER\\");
    }
    if (!store) {
        return tool_failure("cannot open the registry " +
                            platform::Device::current().registry_file().string());
    }
    if (!store->get(*store_key, name, value)) {
        return tool_failure("no value " + platform::utf16_to_utf8(key + u"\\" + name));
    }
    std::printf("%s\n", describe_registry_value(value).c_str());
    return 0;
}

int set_value(const WString& key, const WString& name, const std::string& data) {
    const auto store_key = registry_store_key(key);
    if (!store_key) {
        return kRegistryUsage.wrong("the key must start with a root such as HKEY_CURRENT_USER\\");
    }
    std::string error;
    const auto parsed = parse_registry_data(data, error);
    if (!parsed) {
        return kRegistryUsage.wrong(error + " '" + data + "'");
    }
    // Dwords and strings go through the registry_write_* helpers with the full key path, while
    // binary data goes to the store under the converted key; a null store leaves ok false.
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
        return tool_failure("cannot write the registry " +
                            platform::Device::current().registry_file().string());
    }
    return 0;
}

// A value that is not there is not deleted: the caller named it wrongly.
int delete_value(const WString& key, const WString& name) {
    const auto store_key = registry_store_key(key);
    if (!store_key) {
        return kRegistryUsage.wrong("the key must start with a root such as HKEY_CURRENT_USER\\");
    }
    platform::RegistryStore* store = platform::RegistryStore::current();
    // A registry that cannot be opened is handled like a failed removal, so both end in the same
    // cannot-write message.
    switch (store ? store->remove_value(*store_key, name)
                  : platform::RegistryStore::Removal::Failed) {
        case platform::RegistryStore::Removal::Removed:
            return 0;
        case platform::RegistryStore::Removal::NoKey:
        case platform::RegistryStore::Removal::NoValue:
            return tool_failure("no value " + platform::utf16_to_utf8(key + u"\\" + name));
        case platform::RegistryStore::Removal::Failed:
            break;
    }
    return tool_failure("cannot write the registry " +
                        platform::Device::current().registry_file().string());
}

}  // namespace

int registry_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        return kRegistryUsage.wrong("reg needs get, set or del");
    }
    const std::string& verb = args[0];
    // wanted counts the verb too: set takes four arguments (verb, KEY, VALUE, DATA), get and del
    // three. The verb is checked first, so an unknown verb is reported as such whatever the count.
    const size_t wanted = verb == "set" ? 4 : 3;
    if (verb != "get" && verb != "set" && verb != "del") {
        return kRegistryUsage.wrong("unknown reg command '" + verb + "'");
    }
    if (args.size() != wanted) {
        return kRegistryUsage.wrong("reg " + verb + " takes KEY VALUE" +
                                    (verb == "set" ? " DATA" : ""));
    }
    const WString key = platform::utf8_to_utf16(args[1]);
    const WString name = platform::utf8_to_utf16(args[2]);
    if (verb == "get") {
        return get_value(key, name);
    }
    if (verb == "set") {
        return set_value(key, name, args[3]);
    }
    return delete_value(key, name);
}

// The journal as it is, but for control characters a program may have
// written into an event (an address, a message being composed).
int show_journal(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return kJournalUsage.wrong("journal takes no arguments");
    }
    const auto file = platform::Device::current().journal_file();
    if (!std::filesystem::exists(file)) {
        return 0;  // nothing happened on the device yet
    }
    std::string problem;
    // read_input_file gets kMaxJournalBytes, 256 << 20 or 268,435,456 bytes, as its limit; when it
    // returns nothing, its problem text is what the tool reports.
    const auto text = read_input_file(file, kMaxJournalBytes, problem);
    if (!text) {
        return tool_failure(problem);
    }
    const std::string shown = escape_lines(*text);
    std::fwrite(shown.data(), 1, shown.size(), stdout);
    return 0;
}
