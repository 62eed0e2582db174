#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/platform/sqlite/PrivateDatabase.h"
#include "framework/platform/text/WString.h"

namespace platform {

// The folders every store has.
enum class FolderKind : int { Root = 0, Inbox = 1, SentItems = 2, Drafts = 3, Outbox = 4 };

// Message flag bits the store itself looks at.
constexpr uint32_t kMessageRead = 0x1;
constexpr uint32_t kMessageUnsent = 0x8;
constexpr uint32_t kMessageFromMe = 0x20;

struct StoreRow {
    int64_t id = 0;
    WString name;
};

struct FolderRow {
    int64_t id = 0;
    int64_t store = 0;
    FolderKind kind = FolderKind::Root;
    WString name;
};

// Times are UTC in 100-nanosecond ticks since 1601-01-01.
struct MessageRow {
    int64_t id = 0;
    int64_t folder = 0;
    uint32_t flags = 0;
    WString subject;
    std::optional<int64_t> delivery_time;
    int64_t modification_time = 0;
    std::optional<WString> sender_name;
    std::optional<WString> sender_address;
    WString message_class = u"IPM.SMStext";
    bool report_requested = false;
    uint32_t status = 0;
    bool sms_unicode = false;
    bool submitted = false;
};

struct RecipientRow {
    uint32_t type = 1;
    WString address_type = u"SMS";
    std::optional<WString> name;
    std::optional<WString> address;
};

// A message with its recipients in order.
struct StoredMessage {
    MessageRow row;
    std::vector<RecipientRow> recipients;
};

// The device's messages on SQLite (<device>/messages.db): stores, their
// folders, messages and their recipients. Row ids are never reused; a
// folder lists its messages in the order they were put into it. Several
// processes may use one database at once. After every change the SMS
// store's unread count in the registry is set from the store when it
// differs, in a transaction of its own: a writer that dies between the two
// leaves the count wrong only until the next writer, or the next start of
// the messaging program, sets it again.
class MessageDatabase {
public:
    // The database of the current device, opened on first use and reopened
    // when the process switches devices. Null when it cannot be opened.
    static MessageDatabase* current();
    static std::filesystem::path current_file();
    // How the current device's database is open, or why it is not (after
    // trying to open it).
    static DatabaseAccess current_access();
    // Opens (creating when missing) the database file.
    static std::unique_ptr<MessageDatabase> open(const std::filesystem::path& file);
    ~MessageDatabase();

    static constexpr const char16_t* kSmsStore = u"SMS";
    static constexpr const char16_t* kUnreadKey =
        u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread";
    static constexpr const char16_t* kUnreadValue = u"Count";
    // The current time on the store's scale.
    static int64_t now_ticks();

    // Stores in the order they were made.
    std::vector<StoreRow> stores();
    std::optional<StoreRow> store(int64_t id);
    std::optional<FolderRow> folder(int64_t id);
    std::optional<int64_t> find_folder(int64_t store, FolderKind kind);
    // A folder of the SMS store.
    std::optional<int64_t> sms_folder(FolderKind kind);

    // The number of messages in a folder; nothing on failure.
    std::optional<int64_t> message_count(int64_t folder);
    // The ids of up to `count` messages from position `index` of the folder.
    // Reading on from where the previous call ended, with nothing written in
    // between, continues from its last row instead of counting rows again.
    bool message_ids(int64_t folder, int64_t index, int64_t count, std::vector<int64_t>& out);

    // The ids of the folder's unread incoming messages (flags 0x1 and 0x20
    // clear), in no order; nothing on failure.
    std::optional<std::vector<int64_t>> unread_ids(int64_t folder);

    std::optional<MessageRow> message(int64_t id);
    // The store whose folder holds the message.
    std::optional<int64_t> message_store(int64_t id);
    std::optional<std::vector<RecipientRow>> recipients(int64_t message);
    // Many messages with their recipients, a few hundred to a statement (a
    // first start reads every message of the phone): per id, in order, the
    // message, or nothing when there is none. Nothing at all when the
    // database cannot be read.
    std::optional<std::vector<std::optional<StoredMessage>>> messages(std::span<const int64_t> ids);

    // Adds a message at the end of row.folder; its id. A zero modification
    // time is taken as now.
    std::optional<int64_t> add_message(const MessageRow& row,
                                       const std::vector<RecipientRow>& recipients = {});
    // Writes every field but the id and the folder; the modification time
    // becomes now.
    bool update_message(const MessageRow& row);
    bool set_recipients(int64_t message, const std::vector<RecipientRow>& recipients);
    // Puts a message at the end of another folder.
    bool move_message(int64_t message, int64_t folder);
    bool delete_message(int64_t message);
    // Sets or clears the read flag of many messages of a folder in one
    // transaction, publishing the unread count once. Per message, whether
    // the folder holds it (its flag is then as asked); nothing when the
    // write failed and no flag changed.
    std::optional<std::vector<bool>> set_read_flags(int64_t folder,
                                                    const std::vector<int64_t>& messages,
                                                    bool read);

    // Between begin_reads and end_reads (which nest), the reads share read
    // transactions: the file's locks are taken once, and the reads see one
    // snapshot until the next write. A run must end before the caller
    // waits for anything else, or other connections' changes stay unseen.
    void begin_reads();
    void end_reads();

    // Unread incoming messages in the SMS store's Inbox.
    std::optional<uint32_t> unread_count();
    // Writes the unread count to the registry when it differs from the value
    // there; the registrations watching it start their programs as for any
    // other change of the value.
    void publish_unread_count();

    // How the database is open. On a full disk it may be open for reading
    // only: every change then fails, changing nothing, and each change
    // first tries to open the database for writing again, since the disk
    // may have room by then.
    DatabaseAccess access();
    // The disk had no room for the last change, or to open the database for
    // writing.
    bool lacks_room();

    // Called after a change is committed, before the unread count is
    // published: a test stops the writer there, as a kill would. None by
    // default.
    static void set_after_commit(void (*hook)());

private:
    struct Impl;
    explicit MessageDatabase(std::unique_ptr<Impl> impl);
    // Runs work in one write transaction, then publishes the unread count.
    bool change(const std::function<bool()>& work);
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
