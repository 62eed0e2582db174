#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/PimInput.h"

using platform::PimStore;
using platform::PimValue;

namespace {

constexpr const char* kUsage =
    "usage: ostrel-device contact add [--FIELD VALUE]... [--photo FILE]\n"
    "       ostrel-device contact change OID FIELD=VALUE...\n"
    "       ostrel-device contact remove OID\n"
    "       ostrel-device contact list\n";

// Photos larger than this are refused rather than stored.
constexpr std::streamsize kMaxPhotoBytes = 16 << 20;

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

PimStore* open_store() {
    PimStore* store = PimStore::current();
    if (!store) {
        std::fprintf(stderr, "ostrel-device: cannot open the contacts of the device\n");
    }
    return store;
}

PimValue text_value(uint32_t id, const std::string& value) {
    // An empty value removes the field.
    return PimValue{id, value.empty() ? platform::kPropertyNotFound : 0, 0,
                    platform::utf8_to_utf16(value)};
}

bool read_photo(const std::string& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad() && static_cast<std::streamsize>(out.size()) <= kMaxPhotoBytes;
}

int add_contact(const std::vector<std::string>& args) {
    std::vector<PimValue> values;
    std::vector<uint8_t> photo;
    for (size_t i = 1; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0 || i + 1 >= args.size()) {
            return usage();
        }
        const std::string name = args[i].substr(2);
        if (name == "photo") {
            if (!read_photo(args[i + 1], photo) || photo.empty()) {
                std::fprintf(stderr, "ostrel-device: cannot read the photo %s\n",
                             args[i + 1].c_str());
                return 1;
            }
            continue;
        }
        const auto id = contact_property_by_name(name);
        if (!id) {
            std::fprintf(stderr, "ostrel-device: no contact field '%s'\n", name.c_str());
            return 2;
        }
        values.push_back(text_value(*id, args[i + 1]));
    }
    PimStore* store = open_store();
    if (!store) {
        return 1;
    }
    const uint32_t oid = store->add(platform::kContactsFolder, values);
    if (oid == 0 || (!photo.empty() && !store->set_photo(oid, photo))) {
        std::fprintf(stderr, "ostrel-device: cannot add the contact\n");
        return 1;
    }
    std::printf("%u\n", oid);
    return 0;
}

// The oid of a contact named on the command line; 0 when it is none.
uint32_t contact_oid(PimStore& store, const std::string& text) {
    const auto oid = parse_number(text, 1, INT32_MAX);
    if (!oid || store.folder_of(static_cast<uint32_t>(*oid)) != platform::kContactsFolder) {
        std::fprintf(stderr, "ostrel-device: no contact %s\n", text.c_str());
        return 0;
    }
    return static_cast<uint32_t>(*oid);
}

int change_contact(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        return usage();
    }
    std::vector<PimValue> values;
    for (size_t i = 2; i < args.size(); ++i) {
        const auto assignment = parse_field_assignment(args[i]);
        if (!assignment) {
            std::fprintf(stderr, "ostrel-device: not FIELD=VALUE: '%s'\n", args[i].c_str());
            return 2;
        }
        values.push_back(text_value(assignment->id, assignment->value));
    }
    PimStore* store = open_store();
    const uint32_t oid = store ? contact_oid(*store, args[1]) : 0;
    if (oid == 0) {
        return 1;
    }
    if (!store->change(oid, values)) {
        std::fprintf(stderr, "ostrel-device: cannot change contact %u\n", oid);
        return 1;
    }
    return 0;
}

int remove_contact(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return usage();
    }
    PimStore* store = open_store();
    const uint32_t oid = store ? contact_oid(*store, args[1]) : 0;
    if (oid == 0) {
        return 1;
    }
    return store->remove(oid) ? 0 : 1;
}

// One line a contact: its oid, then FIELD=VALUE for each value it has.
int list_contacts() {
    PimStore* store = open_store();
    if (!store) {
        return 1;
    }
    std::vector<std::pair<uint32_t, std::string>> lines;
    const bool read = store->scan(
        platform::kContactsFolder, platform::contact_property_ids(), [](size_t) {},
        [&](size_t, const std::vector<PimValue>& values) {
            std::string line = std::to_string(values[0].number);
            for (size_t i = 1; i < values.size(); ++i) {
                if (!(values[i].flags & platform::kPropertyNotFound)) {
                    line += '\t';
                    line += contact_property_name(values[i].id);
                    line += '=';
                    line += platform::utf16_to_utf8(values[i].text);
                }
            }
            lines.emplace_back(static_cast<uint32_t>(values[0].number), std::move(line));
            return true;
        });
    for (auto& [oid, line] : lines) {
        std::vector<uint8_t> photo;
        if (store->read_photo(oid, photo)) {
            line += "\tphoto=" + std::to_string(photo.size()) + " bytes";
        }
        std::printf("%s\n", line.c_str());
    }
    return read ? 0 : 1;
}

}  // namespace

int contact_command(const std::vector<std::string>& args) {
    const std::string verb = args.empty() ? "" : args[0];
    if (verb == "add") {
        return add_contact(args);
    }
    if (verb == "change") {
        return change_contact(args);
    }
    if (verb == "remove") {
        return remove_contact(args);
    }
    if (verb == "list" && args.size() == 1) {
        return list_contacts();
    }
    return usage();
}
