#pragma once

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/mapi/MapiMessage.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Message.h"
#include "sms/recipients/Party.h"
#include "sms/store/SmsFolderHolder.h"
#include "sms/store/SmsLogon.h"

namespace pellow {

// The program's only access to the phone's text messages: a logon to the SMS
// store with its Inbox, Sent Items, Drafts and Outbox open (folder indexes 0
// to 3, as in Message::folder). Everything is synchronous; every failure is
// logged and reported by the result, nothing throws or retries.
class SmsStore {
public:
    // Logs on and opens the folders; never fails (a folder that does not
    // open stays closed, and every operation on it fails).
    SmsStore();
    ~SmsStore();
    SmsStore(const SmsStore&) = delete;
    SmsStore& operator=(const SmsStore&) = delete;

    // The file of the phone's messages when it cannot be opened (damaged or
    // unreadable, or the disk is full); nothing when it opens. On a full
    // disk a sound file opens for reading only: its messages show, and
    // every change fails until the disk has room again.
    static std::optional<std::filesystem::path> unreadable_file();
    // Whether the disk had no room to open the phone's messages for writing
    // (or at all), or for the last change of them.
    static bool disk_full();

    // The number of messages in the folder; nothing when it cannot be told,
    // which is not the same as an empty folder.
    std::optional<int> get_length(int folder);
    // The entry id of the message at `index` in the folder; empty on failure.
    // Ids come from windows of rows fetched from the folder, and a window
    // stays until an index falls outside it.
    ByteBuffer get_id(int folder, int index);
    // Drops the windows of every folder: called at the start of each scan,
    // so that a scan never reads ids fetched before the folders changed.
    void start_scan();

    // Reads the message into `message`: entry id, flags, text, local time,
    // recipients (sent from this phone) or sender, report kind.
    bool read_sms(const ByteBuffer& entry_id, Message& message);
    // Reads many messages of one folder at once, as read_sms would each:
    // every message names its entry id; read[i] tells whether messages[i]
    // was read. A message the folder no longer holds is not read.
    void read_many(int folder, std::span<Message> messages, std::vector<bool>& read);
    // The entry ids of the folder's unread incoming messages, in no
    // particular order; false when they cannot be read.
    bool unread_ids(int folder, std::vector<ByteBuffer>& out);
    // Sets or clears the message's read flag; nothing is written when it is
    // already as asked.
    bool set_sms_read(const ByteBuffer& entry_id, bool read);
    // Sets the read flag of messages of the Inbox in one write; per message
    // whether it is set (one the Inbox no longer holds is not). False when
    // the write failed, which set none.
    bool mark_inbox_read(const std::vector<ByteBuffer>& entry_ids, std::vector<bool>& done);
    // Between the two, reads of the store share read transactions (see
    // MapiStore::begin_reads); end a run before handing control elsewhere.
    void begin_reads();
    void end_reads();
    // Deletes the message from the folder that holds it.
    bool delete_sms(int folder, const ByteBuffer& entry_id);
    // Sets the system's count of unread messages from the store when it
    // differs: a writer that ended between storing a message and counting
    // it left the count short, and the system starts the program again for
    // a count so corrected.
    void correct_unread_count();
    // Creates the message in the Outbox, addressed to every recipient, with
    // a delivery report when the phone's messaging settings ask for one, and
    // submits it.
    bool send(const std::vector<Party>& recipients, WStringView text);

private:
    static constexpr int kHolders = 5;  // the four folders and the root

    SmsFolderHolder* holder(int folder);
    std::unique_ptr<MapiMessage> open_message(const ByteBuffer& entry_id);

    SmsLogon logon_;
    std::array<SmsFolderHolder, kHolders> holders_;
};

}  // namespace pellow
