/*
 * Answers the mail programs tmail.exe and pmail.exe. With "-RunInBKG" it sends every store's
 * Outbox: each submitted message loses its unsent state, moves to Sent Items, and has its
 * recipients journaled. For every recipient it adds a delivery report to the Inbox when one was
 * requested. With compose options it only journals the command line.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "framework/platform/launcher/Launcher.h"
#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/text/Unicode.h"
#include "tools/ostrel-device/DeviceTool.h"

using platform::FolderKind;
using platform::MessageDatabase;
using platform::MessageRow;

namespace {

// The network's answer to a requested delivery report: a report message in
// the Inbox naming the number it was delivered to.
void add_delivery_report(MessageDatabase& database, int64_t inbox,
                         const platform::RecipientRow& recipient) {
    // A recipient without an address gives an empty number, and the sender name falls back to that
    // number.
    const WString number = recipient.address.value_or(u"");
    MessageRow report;
    report.folder = inbox;
    report.subject = u"Message to " + number + u" was delivered.";
    report.delivery_time = MessageDatabase::now_ticks();
    report.sender_name = recipient.name.value_or(number);
    report.sender_address = number;
    report.message_class = u"REPORT.IPM.SMStext.DR";
    database.add_message(report);
}

// Sends one submitted message: it goes to Sent Items, no longer unsent.
void deliver(MessageDatabase& database, MessageRow message, int64_t sent, int64_t inbox) {
    // The message is a copy; the cleared flag and new time reach the store only through
    // update_message.
    message.flags &= ~platform::kMessageUnsent;
    message.submitted = false;
    message.delivery_time = MessageDatabase::now_ticks();
    // If the update or the move fails, this message gets no reports and no journal line; the
    // caller still goes on to the next message.
    if (!database.update_message(message) || !database.move_message(message.id, sent)) {
        return;
    }
    const auto recipients =
        database.recipients(message.id).value_or(std::vector<platform::RecipientRow>{});
    WString addresses;
    for (const auto& recipient : recipients) {
        // Space-separated; a recipient without an address adds an empty entry.
        addresses += (addresses.empty() ? u"" : u" ") + recipient.address.value_or(u"");
        // One report per recipient, all in the Inbox of the store the message was sent from.
        if (message.report_requested) {
            add_delivery_report(database, inbox, recipient);
        }
    }
    // Logged even when the message has no recipients, with empty addresses.
    platform::journal("sent", addresses);
}

// Every store's Outbox: each submitted message is sent.
int deliver_outboxes() {
    MessageDatabase* database = MessageDatabase::current();
    // Status 1 only when there is no database at all; stores that cannot be used are skipped
    // silently.
    if (!database) {
        return 1;
    }
    for (const platform::StoreRow& store : database->stores()) {
        const auto outbox = database->find_folder(store.id, FolderKind::Outbox);
        const auto sent = database->find_folder(store.id, FolderKind::SentItems);
        const auto inbox = database->find_folder(store.id, FolderKind::Inbox);
        // No Outbox gives no count, and the store is skipped below.
        const auto count = outbox ? database->message_count(*outbox) : std::nullopt;
        std::vector<int64_t> ids;
        // Every id is read before any message moves, so moving messages to Sent Items does not
        // disturb this list.
        if (!sent || !inbox || !count || !database->message_ids(*outbox, 0, *count, ids)) {
            continue;
        }
        for (const int64_t id : ids) {
            const auto message = database->message(id);
            // Messages not submitted stay in the Outbox unchanged.
            if (message && message->submitted) {
                deliver(*database, *message, *sent, *inbox);
            }
        }
    }
    return 0;
}

}  // namespace

int mail_program(const std::vector<std::string>& args) {
    const auto has = [&](const char* option) {
        // Searches from args[1], so the program name never counts as an option.
        return std::find(args.begin() + 1, args.end(), option) != args.end();
    };
    // "-RunInBKG" wins over the compose options when both are given.
    if (has("-RunInBKG")) {
        return deliver_outboxes();
    }
    if (has("-service") || has("-to") || has("-body")) {
        std::vector<WString> wide;
        for (auto arg = args.begin() + 1; arg != args.end(); ++arg) {
            wide.push_back(platform::utf8_to_utf16(*arg));
        }
        platform::journal("composed", platform::join_command_line(wide));
    }
    return 0;
}
