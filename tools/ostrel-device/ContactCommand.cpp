/*
 * Carries out the contact subcommand: contact_command picks add, change, remove or list from
 * args[0]. Each verb parses its own arguments and reports command-line mistakes through wrong()
 * before it opens the device's PIM store. Field values become UTF-16 PimValues keyed by a property
 * id found from the field's name, and an empty value is flagged as not found so that the field is
 * dropped. change and remove first check that the OID lies in the contacts folder; list scans that
 * folder, then reads each listed contact's photo to report its size.
 */
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "tools/common/ToolFiles.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"
#include "tools/ostrel-device/PimInput.h"

using platform::PimStore;
using platform::PimValue;

extern const ToolUsage kContactUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] contact add [--FIELD VALUE]... [--photo FILE]\n"
    "       ostrel-device [--device DIR] contact change OID FIELD=VALUE...\n"
    "       ostrel-device [--device DIR] contact remove OID\n"
    "       ostrel-device [--device DIR] contact list\n"
    "A FIELD is a field type's name in any case (FirstName, Mobile, Email1, ...) or a\n"
    "short form: first, last, company, mobile, work, home, email, web (docs/device.md).\n"};

namespace {

// Photos larger than this are refused rather than stored.
constexpr size_t kMaxPhotoBytes = 16 << 20;

// Reports a command-line mistake with the contact usage text and returns whatever that usage's
// wrong() gives.
int wrong(const std::string& problem) {
    return kContactUsage.wrong(problem);
}

// Gives the current store, or null after reporting the problem together with the host file of the
// contacts; callers then only need to return 1.
PimStore* open_store() {
    PimStore* store = PimStore::current();
    if (!store) {
        tool_failure("cannot open the contacts of the device (" +
                     PimStore::file_in(platform::Device::current().root()).string() + ")");
    }
    return store;
}

PimValue text_value(uint32_t id, const std::string& value) {
    // An empty value removes the field.
    return PimValue{id, value.empty() ? platform::kPropertyNotFound : 0, 0,
                    platform::utf8_to_utf16(value)};
}

int add_contact(const std::vector<std::string>& args) {
    std::vector<PimValue> values;
    std::optional<std::string> photo_file;
    // Options come in pairs after args[0] ("add"): "add --first Ann --mobile 555" reads first at
    // i=1 and mobile at i=3, while a trailing "--first" with no value fails the i+1 check. A
    // repeated --photo keeps the last file, and a repeated field adds both values in order.
    for (size_t i = 1; i < args.size(); i += 2) {
        if (args[i].rfind("--", 0) != 0) {
            return wrong("contact add: not an option: '" + args[i] + "'");
        }
        if (i + 1 >= args.size()) {
            return wrong("contact add: " + args[i] + " needs a value");
        }
        const std::string name = args[i].substr(2);
        if (name == "photo") {
            photo_file = args[i + 1];
            continue;
        }
        const auto id = contact_property_by_name(name);
        if (!id) {
            return wrong("no contact field '" + name + "'");
        }
        values.push_back(text_value(*id, args[i + 1]));
    }
    std::vector<uint8_t> photo;
    if (photo_file) {
        std::string problem;
        // The photo is read and checked before the store is opened, so a bad file fails without
        // touching the contacts; the limit is 16 << 20 = 16,777,216 bytes, and without --photo the
        // vector stays empty.
        const auto bytes = read_input_file(*photo_file, kMaxPhotoBytes, problem);
        if (!bytes) {
            return tool_failure("contact not added: " + problem);
        }
        if (bytes->empty()) {
            return tool_failure("contact not added: the photo " + *photo_file + " is empty");
        }
        photo.assign(bytes->begin(), bytes->end());
    }
    PimStore* store = open_store();
    if (!store) {
        return 1;
    }
    // The contact and its photo in one write: no one sees the one without
    // the other, and a failure leaves neither.
    const uint32_t oid = store->add(platform::kContactsFolder, values, photo);
    if (oid == 0) {
        return tool_failure("cannot add the contact");
    }
    // The new oid goes to stdout; it is the OID that change and remove take.
    std::printf("%u\n", oid);
    return 0;
}

// The oid of a contact named on the command line; 0 when it is none.
uint32_t contact_oid(PimStore& store, uint32_t oid) {
    // Anything whose folder is not the contacts folder is refused, so another kind of entry cannot
    // be changed or removed as a contact; 0 can mean "none" because parse_oid never yields it.
    if (store.folder_of(oid) != platform::kContactsFolder) {
        tool_failure("no contact " + std::to_string(oid));
        return 0;
    }
    return oid;
}

// The OID of "contact change OID ..." and "contact remove OID"; says what is
// wrong.
std::optional<uint32_t> parse_oid(const std::vector<std::string>& args) {
    // args[0] is the verb, so the OID is args[1].
    if (args.size() < 2) {
        wrong("contact " + args[0] + " needs a contact OID");
        return std::nullopt;
    }
    // The range 1..INT32_MAX keeps 0 free as contact_oid's "no contact" value and keeps the cast
    // to uint32_t from wrapping.
    const auto oid = parse_number(args[1], 1, INT32_MAX);
    if (!oid) {
        wrong("bad contact OID '" + args[1] + "'");
        return std::nullopt;
    }
    return static_cast<uint32_t>(*oid);
}

int change_contact(const std::vector<std::string>& args) {
    const auto requested = parse_oid(args);
    if (!requested) {
        // parse_oid has already reported the problem.
        return 2;
    }
    if (args.size() < 3) {
        return wrong("contact change needs FIELD=VALUE");
    }
    std::vector<PimValue> values;
    // Assignments start after the verb and the OID; "Email1=" gives an empty value, which removes
    // that field.
    for (size_t i = 2; i < args.size(); ++i) {
        const auto assignment = parse_field_assignment(args[i]);
        if (!assignment) {
            return wrong("not FIELD=VALUE: '" + args[i] + "'");
        }
        values.push_back(text_value(assignment->id, assignment->value));
    }
    PimStore* store = open_store();
    // A missing store has already been reported by open_store and a wrong OID by contact_oid, so 0
    // means the reason is printed.
    const uint32_t oid = store ? contact_oid(*store, *requested) : 0;
    if (oid == 0) {
        return 1;
    }
    if (!store->change(oid, values)) {
        return tool_failure("cannot change contact " + std::to_string(oid));
    }
    return 0;
}

int remove_contact(const std::vector<std::string>& args) {
    const auto requested = parse_oid(args);
    if (!requested) {
        return 2;
    }
    // Only the verb and the OID are accepted.
    if (args.size() > 2) {
        return wrong("contact remove takes one OID");
    }
    PimStore* store = open_store();
    const uint32_t oid = store ? contact_oid(*store, *requested) : 0;
    if (oid == 0) {
        return 1;
    }
    return store->remove(oid) ? 0 : tool_failure("cannot remove contact " + std::to_string(oid));
}

// One line a contact: its oid, then FIELD=VALUE for each value it has.
int list_contacts() {
    PimStore* store = open_store();
    if (!store) {
        return 1;
    }
    // Lines are collected during the scan, and the photos are read after it ends, with one
    // read_photo per contact.
    std::vector<std::pair<uint32_t, std::string>> lines;
    const bool read = store->scan(
        platform::kContactsFolder, platform::contact_property_ids(), [](size_t) {},
        [&](size_t, const std::vector<PimValue>& values) {
            // The first scanned value carries the contact's oid in its number, and values flagged
            // not found are left out. A line reads like "12\tFirstName=Ann\tMobile=555", with each
            // value passed through escape_field.
            std::string line = std::to_string(values[0].number);
            for (size_t i = 1; i < values.size(); ++i) {
                if (!(values[i].flags & platform::kPropertyNotFound)) {
                    line += '\t';
                    line += contact_property_name(values[i].id);
                    line += '=';
                    line += escape_field(platform::utf16_to_utf8(values[i].text));
                }
            }
            lines.emplace_back(static_cast<uint32_t>(values[0].number), std::move(line));
            return true;
        });
    // A contact gets "\tphoto=N bytes" only when read_photo succeeds for it.
    for (auto& [oid, line] : lines) {
        std::vector<uint8_t> photo;
        if (store->read_photo(oid, photo)) {
            line += "\tphoto=" + std::to_string(photo.size()) + " bytes";
        }
        std::printf("%s\n", line.c_str());
    }
    // The lines that were read are printed even when the scan fails; the failure then decides the
    // exit code.
    return read ? 0 : tool_failure("cannot read the contacts of the device");
}

}  // namespace

int contact_command(const std::vector<std::string>& args) {
    // No arguments gives an empty verb, which is reported like a missing one.
    const std::string verb = args.empty() ? "" : args[0];
    if (verb.empty()) {
        return wrong("contact needs add, change, remove or list");
    }
    if (verb == "add") {
        return add_contact(args);
    }
    if (verb == "change") {
        return change_contact(args);
    }
    if (verb == "remove") {
        return remove_contact(args);
    }
    if (verb == "list") {
        // list accepts nothing after the verb.
        return args.size() == 1 ? list_contacts() : wrong("contact list takes no arguments");
    }
    return wrong("unknown contact command '" + verb + "'");
}
