#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framework/platform/messaging/MessageDatabase.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"
#include "tools/ostrel-device/PimInput.h"

using platform::FolderKind;
using platform::MessageDatabase;
using platform::MessageRow;

namespace {

constexpr const char* kUsage =
    "usage: ostrel-device sms receive --from NUMBER [--name NAME] --text TEXT [--time ISO8601]"
    " [--report dr|ndr]\n"
    "       ostrel-device sms list [--folder inbox|sent|drafts|outbox]\n"
    "       ostrel-device sms read ID\n"
    "       ostrel-device sms delete ID\n";

constexpr int64_t kTicksPerSecond = 10'000'000;

int usage() {
    std::fputs(kUsage, stderr);
    return 2;
}

// "--name value" pairs after the subcommand; nothing when one is unknown or
// has no value.
std::optional<std::map<std::string, std::string>> parse_options(
    const std::vector<std::string>& args, const std::vector<std::string>& known) {
    std::map<std::string, std::string> options;
    for (size_t i = 1; i < args.size(); i += 2) {
        bool found = false;
        for (const auto& name : known) {
            found = found || args[i] == "--" + name;
        }
        if (!found || i + 1 >= args.size()) {
            return std::nullopt;
        }
        options[args[i].substr(2)] = args[i + 1];
    }
    return options;
}

// A date and time as the appointments take it, always UTC (a "Z" may say
// so), on the store's scale.
std::optional<int64_t> parse_utc_time(std::string_view text) {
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

MessageDatabase* open_database() {
    MessageDatabase* database = MessageDatabase::current();
    if (!database) {
        std::fprintf(stderr, "ostrel-device: cannot open %s\n",
                     MessageDatabase::current_file().c_str());
    }
    return database;
}

int receive_message(const std::vector<std::string>& args) {
    const auto options = parse_options(args, {"from", "name", "text", "time", "report"});
    if (!options || !options->count("from") || !options->count("text")) {
        return usage();
    }
    MessageRow row;
    row.subject = platform::utf8_to_utf16(options->at("text"));
    row.sender_address = platform::utf8_to_utf16(options->at("from"));
    row.sender_name =
        platform::utf8_to_utf16(options->count("name") ? options->at("name") : options->at("from"));
    row.delivery_time = MessageDatabase::now_ticks();
    if (options->count("time") && !(row.delivery_time = parse_utc_time(options->at("time")))) {
        std::fprintf(stderr, "ostrel-device: bad time '%s'\n", options->at("time").c_str());
        return 2;
    }
    if (options->count("report")) {
        const std::string& report = options->at("report");
        if (report != "dr" && report != "ndr") {
            return usage();
        }
        row.message_class = report == "dr" ? u"REPORT.IPM.SMStext.DR" : u"REPORT.IPM.SMStext.NDR";
    }
    const std::string& text = options->at("text");
    row.sms_unicode = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
    MessageDatabase* database = open_database();
    const auto inbox = database ? database->sms_folder(FolderKind::Inbox) : std::nullopt;
    row.folder = inbox.value_or(0);
    const auto id = inbox ? database->add_message(row) : std::nullopt;
    if (!id) {
        std::fprintf(stderr, "ostrel-device: cannot store the message\n");
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(*id));
    return 0;
}

struct FolderName {
    const char* option;
    FolderKind kind;
};
constexpr FolderName kFolders[] = {{"inbox", FolderKind::Inbox},
                                   {"sent", FolderKind::SentItems},
                                   {"drafts", FolderKind::Drafts},
                                   {"outbox", FolderKind::Outbox}};

// The other party: the sender of an incoming message, the recipients of one
// sent from this phone.
std::string peer_of(MessageDatabase& database, const MessageRow& row) {
    if (!(row.flags & platform::kMessageFromMe)) {
        return utf8(row.sender_address);
    }
    std::string peers;
    for (const auto& recipient :
         database.recipients(row.id).value_or(std::vector<platform::RecipientRow>{})) {
        if (!peers.empty()) {
            peers += ',';
        }
        peers += utf8(recipient.address);
    }
    return peers;
}

std::string one_line(const WString& text) {
    std::string line = platform::utf16_to_utf8(text);
    for (char& c : line) {
        if (c == '\n' || c == '\r' || c == '\t') {
            c = ' ';
        }
    }
    return line;
}

// One line a message: id, folder, flags, time (UTC), peer, text.
int list_messages(const std::vector<std::string>& args) {
    const auto options = parse_options(args, {"folder"});
    if (!options) {
        return usage();
    }
    MessageDatabase* database = open_database();
    if (!database) {
        return 1;
    }
    bool known = !options->count("folder");
    for (const FolderName& folder : kFolders) {
        if (options->count("folder") && options->at("folder") != folder.option) {
            continue;
        }
        known = true;
        const auto id = database->sms_folder(folder.kind);
        const auto count = id ? database->message_count(*id) : std::nullopt;
        std::vector<int64_t> ids;
        if (!count || !database->message_ids(*id, 0, *count, ids)) {
            continue;
        }
        for (const int64_t message : ids) {
            const auto row = database->message(message);
            if (row) {
                std::printf(
                    "%lld\t%s\t0x%x\t%s\t%s\t%s\n", static_cast<long long>(row->id), folder.option,
                    row->flags,
                    format_utc_time(row->delivery_time.value_or(row->modification_time)).c_str(),
                    peer_of(*database, *row).c_str(), one_line(row->subject).c_str());
            }
        }
    }
    return known ? 0 : usage();
}

std::optional<int64_t> parse_id(const std::vector<std::string>& args) {
    if (args.size() != 2) {
        return std::nullopt;
    }
    try {
        size_t used = 0;
        const long long id = std::stoll(args[1], &used);
        return used == args[1].size() && id > 0 ? std::optional<int64_t>(id) : std::nullopt;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int read_message(const std::vector<std::string>& args) {
    const auto id = parse_id(args);
    if (!id) {
        return usage();
    }
    MessageDatabase* database = open_database();
    auto row = database ? database->message(*id) : std::nullopt;
    if (!row) {
        std::fprintf(stderr, "ostrel-device: no message %lld\n", static_cast<long long>(*id));
        return 1;
    }
    const bool from_me = row->flags & platform::kMessageFromMe;
    std::printf("%s: %s\n", from_me ? "To" : "From", peer_of(*database, *row).c_str());
    if (!from_me) {
        std::printf("Name: %s\n", utf8(row->sender_name).c_str());
    }
    std::printf("Time: %s\nClass: %s\nFlags: 0x%x\n\n%s\n",
                format_utc_time(row->delivery_time.value_or(row->modification_time)).c_str(),
                platform::utf16_to_utf8(row->message_class).c_str(), row->flags,
                platform::utf16_to_utf8(row->subject).c_str());
    if (!(row->flags & platform::kMessageRead)) {
        row->flags |= platform::kMessageRead;
        if (!database->update_message(*row)) {
            std::fprintf(stderr, "ostrel-device: cannot mark the message read\n");
            return 1;
        }
    }
    return 0;
}

int delete_message(const std::vector<std::string>& args) {
    const auto id = parse_id(args);
    if (!id) {
        return usage();
    }
    MessageDatabase* database = open_database();
    if (!database || !database->delete_message(*id)) {
        std::fprintf(stderr, "ostrel-device: no message %lld\n", static_cast<long long>(*id));
        return 1;
    }
    return 0;
}

}  // namespace

int sms_command(const std::vector<std::string>& args) {
    if (args.empty()) {
        return usage();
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
    return usage();
}

bool add_sample_messages() {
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
    MessageRow reply;
    reply.folder = *sent;
    reply.flags = platform::kMessageRead | platform::kMessageFromMe;
    reply.subject = u"Yes, see you at seven.";
    reply.delivery_time = now - 2 * hour;
    return incoming(u"Anna Berg", u"+15550101", u"Dinner tonight?", now - 3 * hour,
                    platform::kMessageRead) &&
           database->add_message(reply, {{1, u"SMS", u"Anna Berg", u"+15550101"}}) &&
           incoming(u"Tom Lind", u"+15550142", u"Call me when you land.", now - hour, 0);
}
