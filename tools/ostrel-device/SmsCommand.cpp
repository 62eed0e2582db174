/*
 * Implements the sms command on the device's MessageDatabase and seeds that database with sample
 * messages. sms_command dispatches to receive, list, read and delete. Options are parsed by
 * parse_options and ids by parse_id, and each handler opens the database through open_database.
 * Times go in and out as ISO 8601 in UTC with a trailing Z on the database's tick scale, and
 * message fields are escaped before printing. Storage failures say when the disk is full, through
 * failure and lacks_room.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/ListEscape.h"
#include "tools/ostrel-device/PimInput.h"

using platform::FolderKind;
using platform::MessageDatabase;
using platform::MessageRow;

extern const ToolUsage kSmsUsage{
    "ostrel-device",
    "usage: ostrel-device [--device DIR] sms receive --from NUMBER [--name NAME] --text TEXT\n"
    "                                        [--time ISO8601] [--report dr|ndr]\n"
    "       ostrel-device [--device DIR] sms list [--folder inbox|sent|drafts|outbox]\n"
    "       ostrel-device [--device DIR] sms read ID\n"
    "       ostrel-device [--device DIR] sms delete ID\n"};

namespace {

// Ticks of 100 ns: 10,000,000 a second, so an hour is 36,000,000,000.
constexpr int64_t kTicksPerSecond = 10'000'000;

int wrong(const std::string& problem) {
    return kSmsUsage.wrong(problem);
}

// "--name value" pairs after the subcommand; empty, or what is wrong.
std::string parse_options(const std::vector<std::string>& args,
                          const std::vector<std::string>& known,
                          std::map<std::string, std::string>& options) {
    // args[0] is the subcommand, so options are read in pairs from index 1; a repeated option
    // keeps its last value, e.g. --name A --name B stores B.
    for (size_t i = 1; i < args.size(); i += 2) {
        bool found = false;
        for (const auto& name : known) {
            found = found || args[i] == "--" + name;
        }
        if (!found) {
            return "sms " + args[0] + ": unknown option '" + args[i] + "'";
        }
        if (i + 1 >= args.size()) {
            return "sms " + args[0] + ": " + args[i] + " needs a value";
        }
        options[args[i].substr(2)] = args[i + 1];
    }
    return {};
}

// A date and time as the appointments take it, always UTC (a "Z" may say
// so), on the store's scale.
std::optional<int64_t> parse_utc_time(std::string_view text) {
    // Only one trailing Z is removed; format_utc_time appends it again, so a time printed by list
    // or read can be given back to --time.
    if (!text.empty() && text.back() == 'Z') {
        text.remove_suffix(1);
    }
    return parse_iso_date_time(text);
}

std::string format_utc_time(int64_t ticks) {
    return format_iso_date_time(ticks) + "Z";
}

std::string utf8(const std::optional<WString>& text) {
    return platform::utf16_to_utf8(text.value_or(u""));
}

// What the tool could not do, and why when the disk has no room: the store
// itself is sound then, and room is what the user has to make.
int failure(const std::string& problem, bool disk_full) {
    return tool_failure(disk_full ? problem + ": the disk is full" : problem);
}

// A failure is already reported here, naming a full disk as the cause, so callers just return 1.
MessageDatabase* open_database() {
    MessageDatabase* database = MessageDatabase::current();
    if (!database) {
        failure("cannot open " + MessageDatabase::current_file().string(),
                MessageDatabase::current_access() == platform::DatabaseAccess::disk_full);
    }
    return database;
}

int receive_message(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    if (const std::string problem =
            parse_options(args, {"from", "name", "text", "time", "report"}, options);
        !problem.empty()) {
        return wrong(problem);
    }
    for (const char* required : {"from", "text"}) {
        if (!options.count(required)) {
            return wrong(std::string("sms receive needs --") + required);
        }
    }
    MessageRow row;
    row.subject = platform::utf8_to_utf16(options.at("text"));
    row.sender_address = platform::utf8_to_utf16(options.at("from"));
    // Without --name the number is also the sender name.
    row.sender_name =
        platform::utf8_to_utf16(options.count("name") ? options.at("name") : options.at("from"));
    row.delivery_time = MessageDatabase::now_ticks();
    // delivery_time starts as now; a given --time replaces it, and an unparsable one leaves it
    // empty, which is what the test catches.
    if (options.count("time") && !(row.delivery_time = parse_utc_time(options.at("time")))) {
        return wrong("bad time '" + options.at("time") + "'");
    }
    if (options.count("report")) {
        const std::string& report = options.at("report");
        if (report != "dr" && report != "ndr") {
            return wrong("bad --report '" + report + "' (dr or ndr)");
        }
        row.message_class = report == "dr" ? u"REPORT.IPM.SMStext.DR" : u"REPORT.IPM.SMStext.NDR";
    }
    const std::string& text = options.at("text");
    // A byte with its high bit set belongs to a non-ASCII UTF-8 character, so only pure ASCII text
    // is stored with sms_unicode false.
    row.sms_unicode = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
    MessageDatabase* database = open_database();
    if (!database) {
        return 1;
    }
    const auto inbox = database->sms_folder(FolderKind::Inbox);
    row.folder = inbox.value_or(0);
    // Without an inbox, folder stays 0 and nothing is added, which ends in the same storage
    // failure.
    const auto id = inbox ? database->add_message(row) : std::nullopt;
    if (!id) {
        return failure("cannot store the message in " + MessageDatabase::current_file().string(),
                       database->lacks_room());
    }
    // On success the new id is the only output, the ID that sms read and sms delete take.
    std::printf("%lld\n", static_cast<long long>(*id));
    return 0;
}

struct FolderName {
    const char* option;
    FolderKind kind;
};
// This order is the order in which sms list prints folders when no --folder is given.
constexpr FolderName kFolders[] = {{"inbox", FolderKind::Inbox},
                                   {"sent", FolderKind::SentItems},
                                   {"drafts", FolderKind::Drafts},
                                   {"outbox", FolderKind::Outbox}};

// The other party: the sender of an incoming message, the recipients of one
// sent from this phone.
std::string peer_of(MessageDatabase& database, const MessageRow& row) {
    if (!(row.flags & platform::kMessageFromMe)) {
        return escape_field(utf8(row.sender_address));
    }
    std::string peers;
    // A failed recipient lookup counts as no recipients and gives an empty peer; each address is
    // escaped before commas join them.
    for (const auto& recipient :
         database.recipients(row.id).value_or(std::vector<platform::RecipientRow>{})) {
        if (!peers.empty()) {
            peers += ',';
        }
        peers += escape_field(utf8(recipient.address));
    }
    return peers;
}

// One line a message: id, folder, flags, time (UTC), peer, text.
int list_messages(const std::vector<std::string>& args) {
    std::map<std::string, std::string> options;
    if (const std::string problem = parse_options(args, {"folder"}, options); !problem.empty()) {
        return wrong(problem);
    }
    // The folder name is checked before the database is opened, so an unknown name is a usage
    // error wherever the database stands.
    bool known = !options.count("folder");
    for (const FolderName& folder : kFolders) {
        known = known || options.at("folder") == folder.option;
    }
    if (!known) {
        return wrong("unknown folder '" + options.at("folder") + "'");
    }
    MessageDatabase* database = open_database();
    if (!database) {
        return 1;
    }
    for (const FolderName& folder : kFolders) {
        if (options.count("folder") && options.at("folder") != folder.option) {
            continue;
        }
        const auto id = database->sms_folder(folder.kind);
        const auto count = id ? database->message_count(*id) : std::nullopt;
        std::vector<int64_t> ids;
        // All ids from position 0 up to the folder's count are read; a folder that cannot be found
        // or read ends the listing with a failure, after earlier folders were already printed.
        if (!count || !database->message_ids(*id, 0, *count, ids)) {
            return tool_failure("cannot read the folder " + std::string(folder.option) + " of " +
                                MessageDatabase::current_file().string());
        }
        for (const int64_t message : ids) {
            const auto row = database->message(message);
            // A message that cannot be read back is skipped; the time falls back to
            // modification_time when no delivery time is stored.
            if (row) {
                std::printf(
                    "%lld\t%s\t0x%x\t%s\t%s\t%s\n", static_cast<long long>(row->id), folder.option,
                    row->flags,
                    format_utc_time(row->delivery_time.value_or(row->modification_time)).c_str(),
                    peer_of(*database, *row).c_str(),
                    escape_field(platform::utf16_to_utf8(row->subject)).c_str());
            }
        }
    }
    return 0;
}

// The message ID of "sms read ID" and "sms delete ID"; says what is wrong.
std::optional<int64_t> parse_id(const std::vector<std::string>& args) {
    // The problem is reported here, so callers only return 2.
    if (args.size() != 2) {
        wrong(args.size() < 2 ? "sms " + args[0] + " needs a message ID"
                              : "sms " + args[0] + " takes one message ID");
        return std::nullopt;
    }
    // stoll throws on text with no number or out of range, used rejects trailing characters such
    // as "12x", and id > 0 rejects 0 and negatives.
    try {
        size_t used = 0;
        const long long id = std::stoll(args[1], &used);
        if (used == args[1].size() && id > 0) {
            return id;
        }
    } catch (const std::exception&) {
    }
    wrong("bad message ID '" + args[1] + "'");
    return std::nullopt;
}

int read_message(const std::vector<std::string>& args) {
    const auto id = parse_id(args);
    if (!id) {
        return 2;
    }
    MessageDatabase* database = open_database();
    if (!database) {
        return 1;
    }
    auto row = database->message(*id);
    if (!row) {
        return tool_failure("no message " + std::to_string(*id));
    }
    // Everything a sender wrote is escaped: the body keeps its line ends.
    const bool from_me = row->flags & platform::kMessageFromMe;
    std::printf("%s: %s\n", from_me ? "To" : "From", peer_of(*database, *row).c_str());
    if (!from_me) {
        std::printf("Name: %s\n", escape_field(utf8(row->sender_name)).c_str());
    }
    std::printf("Time: %s\nClass: %s\nFlags: 0x%x\n\n%s\n",
                format_utc_time(row->delivery_time.value_or(row->modification_time)).c_str(),
                escape_field(platform::utf16_to_utf8(row->message_class)).c_str(), row->flags,
                escape_lines(platform::utf16_to_utf8(row->subject)).c_str());
    // The message is marked read only after it was printed and only when it was unread, so reading
    // it again writes nothing.
    if (!(row->flags & platform::kMessageRead)) {
        row->flags |= platform::kMessageRead;
        if (!database->update_message(*row)) {
            return failure("cannot mark message " + std::to_string(*id) + " read",
                           database->lacks_room());
        }
    }
    return 0;
}

int delete_message(const std::vector<std::string>& args) {
    const auto id = parse_id(args);
    if (!id) {
        return 2;
    }
    MessageDatabase* database = open_database();
    if (!database) {
        return 1;
    }
    if (!database->delete_message(*id)) {
        // A failed delete on a full disk is reported as such; any other failure is taken to mean
        // the id does not exist.
        return database->lacks_room()
                   ? failure("cannot delete message " + std::to_string(*id), true)
                   : tool_failure("no message " + std::to_string(*id));
    }
    return 0;
}

}  // namespace

int sms_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        // Each subcommand gets the whole list, with its own name at args[0].
        return wrong("sms needs receive, list, read or delete");
    }
    if (args[0] == "receive") {
        return receive_message(args);
    }
    if (args[0] == "list") {
        return list_messages(args);
    }
    if (args[0] == "read") {
        return read_message(args);
    }
    if (args[0] == "delete") {
        return delete_message(args);
    }
    return wrong("unknown sms command '" + args[0] + "'");
}

bool add_sample_messages() {
    // Samples go only into a message database that does not exist yet; an existing file means
    // nothing is added and the call succeeds.
    if (std::filesystem::exists(MessageDatabase::current_file())) {
        return true;
    }
    MessageDatabase* database = MessageDatabase::current();
    const auto inbox = database ? database->sms_folder(FolderKind::Inbox) : std::nullopt;
    const auto sent = database ? database->sms_folder(FolderKind::SentItems) : std::nullopt;
    if (!inbox || !sent) {
        return false;
    }
    const int64_t now = MessageDatabase::now_ticks();
    const int64_t hour = 3600 * kTicksPerSecond;
    const auto incoming = [&](const char16_t* name, const char16_t* number, const char16_t* text,
                              int64_t time, uint32_t flags) {
        MessageRow row;
        row.folder = *inbox;
        row.flags = flags;
        row.subject = text;
        row.delivery_time = time;
        row.sender_name = name;
        row.sender_address = number;
        return database->add_message(row).has_value();
    };
    // The reply is in Sent Items, read and from this phone, so peer_of shows its recipient instead
    // of a sender.
    MessageRow reply;
    reply.folder = *sent;
    reply.flags = platform::kMessageRead | platform::kMessageFromMe;
    reply.subject = u"Yes, see you at seven.";
    reply.delivery_time = now - 2 * hour;
    // Three messages relative to now: a read incoming one three hours ago, the reply two hours ago
    // and an unread one an hour ago; && stops at the first failed add.
    return incoming(u"Anna Berg", u"+15550101", u"Dinner tonight?", now - 3 * hour,
                    platform::kMessageRead) &&
           database->add_message(reply, {{1, u"SMS", u"Anna Berg", u"+15550101"}}) &&
           incoming(u"Tom Lind", u"+15550142", u"Call me when you land.", now - hour, 0);
}
