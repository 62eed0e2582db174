#include "framework/platform/messaging/MessageDatabase.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>

#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/sqlite/DeviceInstance.h"
#include "framework/platform/sqlite/SqliteConnection.h"
#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

constexpr int kSchemaVersion = 2;

// Ids are AUTOINCREMENT so that an id, once handed out, never names another
// row. A message's position orders its folder: a message put into a folder
// gets the folder's highest position plus one. The index on (folder,
// position) carries the id too, so a window of ids is read from the index
// alone. Unread incoming messages (flags 0x1 and 0x20 clear) have an index
// of their own, so the unread count kept after every write costs little.
// Each folder's number of messages is kept by triggers, whoever writes, so
// that counting a folder reads one row, not its whole index (the messaging
// program counts every folder at its start and every second); a database
// made before the triggers is counted once as it gets them.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS stores (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL UNIQUE
);
CREATE TABLE IF NOT EXISTS folders (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    store INTEGER NOT NULL REFERENCES stores(id),
    kind INTEGER NOT NULL,
    name TEXT NOT NULL,
    UNIQUE (store, kind)
);
CREATE TABLE IF NOT EXISTS messages (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    folder INTEGER NOT NULL REFERENCES folders(id),
    position INTEGER NOT NULL,
    flags INTEGER NOT NULL,
    subject TEXT NOT NULL,
    delivery_time INTEGER,
    modification_time INTEGER NOT NULL,
    sender_name TEXT,
    sender_address TEXT,
    message_class TEXT NOT NULL,
    report_requested INTEGER NOT NULL,
    status INTEGER NOT NULL,
    sms_unicode INTEGER NOT NULL,
    submitted INTEGER NOT NULL
);
CREATE UNIQUE INDEX IF NOT EXISTS messages_in_folder ON messages(folder, position);
CREATE INDEX IF NOT EXISTS unread_incoming ON messages(folder) WHERE (flags & 33) = 0;
CREATE TABLE IF NOT EXISTS recipients (
    message INTEGER NOT NULL REFERENCES messages(id),
    position INTEGER NOT NULL,
    type INTEGER NOT NULL,
    address_type TEXT NOT NULL,
    name TEXT,
    address TEXT,
    PRIMARY KEY (message, position)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS folder_sizes (
    folder INTEGER PRIMARY KEY,
    messages INTEGER NOT NULL
);
CREATE TRIGGER IF NOT EXISTS folder_size_insert AFTER INSERT ON messages BEGIN
    INSERT INTO folder_sizes (folder, messages) VALUES (NEW.folder, 1)
        ON CONFLICT (folder) DO UPDATE SET messages = messages + 1;
END;
CREATE TRIGGER IF NOT EXISTS folder_size_delete AFTER DELETE ON messages BEGIN
    UPDATE folder_sizes SET messages = messages - 1 WHERE folder = OLD.folder;
END;
CREATE TRIGGER IF NOT EXISTS folder_size_move AFTER UPDATE OF folder ON messages
    WHEN NEW.folder != OLD.folder BEGIN
    UPDATE folder_sizes SET messages = messages - 1 WHERE folder = OLD.folder;
    INSERT INTO folder_sizes (folder, messages) VALUES (NEW.folder, 1)
        ON CONFLICT (folder) DO UPDATE SET messages = messages + 1;
END;
INSERT OR REPLACE INTO folder_sizes (folder, messages)
    SELECT folder, COUNT(*) FROM messages GROUP BY folder;
INSERT OR IGNORE INTO stores (name) VALUES ('ActiveSync'), ('SMS');
INSERT OR IGNORE INTO folders (store, kind, name)
    SELECT s.id, k.column1, k.column2 FROM stores s,
        (VALUES (0, ''), (1, 'Inbox'), (2, 'Sent Items'), (3, 'Drafts'), (4, 'Outbox')) k
    ORDER BY s.id, k.column1;
)sql";

enum Query : size_t {
    kStores,
    kStore,
    kFolder,
    kFindFolder,
    kSmsFolder,
    kCount,
    kIdsAt,
    kIdsAfter,
    kMessage,
    kRecipients,
    kNextPosition,
    kInsert,
    kUpdate,
    kClearRecipients,
    kInsertRecipient,
    kMove,
    kDelete,
    kExists,
    kUnread,
    kDataVersion,
    kFlagsIn,
    kSetFlags,
    kMessageStore,
    kUnreadIds,
    kIdsFromEnd,
    kQueryCount
};

// Indexed by Query.
const std::vector<const char*> kQueries = {
    "SELECT id, name FROM stores ORDER BY id",
    "SELECT id, name FROM stores WHERE id = ?1",
    "SELECT id, store, kind, name FROM folders WHERE id = ?1",
    "SELECT id FROM folders WHERE store = ?1 AND kind = ?2",
    "SELECT f.id FROM folders f JOIN stores s ON s.id = f.store WHERE s.name = ?1 AND f.kind = ?2",
    "SELECT COALESCE((SELECT messages FROM folder_sizes WHERE folder = ?1), 0)",
    "SELECT id, position FROM messages WHERE folder = ?1 ORDER BY position LIMIT ?2 OFFSET ?3",
    "SELECT id, position FROM messages WHERE folder = ?1 AND position > ?2 ORDER BY position"
    " LIMIT ?3",
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id = ?1",
    "SELECT type, address_type, name, address FROM recipients WHERE message = ?1"
    " ORDER BY position",
    "SELECT COALESCE(MAX(position), 0) + 1 FROM messages WHERE folder = ?1",
    "INSERT INTO messages (folder, position, flags, subject, delivery_time, modification_time,"
    " sender_name, sender_address, message_class, report_requested, status, sms_unicode,"
    " submitted) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)",
    "UPDATE messages SET flags = ?3, subject = ?4, delivery_time = ?5, modification_time = ?6,"
    " sender_name = ?7, sender_address = ?8, message_class = ?9, report_requested = ?10,"
    " status = ?11, sms_unicode = ?12, submitted = ?13 WHERE id = ?1",
    "DELETE FROM recipients WHERE message = ?1",
    "INSERT INTO recipients (message, position, type, address_type, name, address)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    "UPDATE messages SET folder = ?2, position = ?3 WHERE id = ?1",
    "DELETE FROM messages WHERE id = ?1",
    "SELECT 1 FROM messages WHERE id = ?1",
    "SELECT COUNT(*) FROM messages WHERE folder = ?1 AND (flags & 33) = 0",
    "PRAGMA data_version",
    "SELECT flags FROM messages WHERE id = ?1 AND folder = ?2",
    "UPDATE messages SET flags = ?2, modification_time = ?3 WHERE id = ?1",
    "SELECT f.store FROM messages m JOIN folders f ON f.id = m.folder WHERE m.id = ?1",
    "SELECT id FROM messages WHERE folder = ?1 AND (flags & 33) = 0",
    "SELECT id, position FROM messages WHERE folder = ?1 ORDER BY position DESC LIMIT ?2"
    " OFFSET ?3",
};

std::optional<std::string> to_utf8(const std::optional<WString>& text) {
    return text ? std::optional<std::string>(utf16_to_utf8(*text)) : std::nullopt;
}

std::optional<WString> optional_utf16(const StatementUse& s, int column) {
    return s.is_null(column) ? std::nullopt
                             : std::optional<WString>(utf8_to_utf16(s.text_view(column)));
}

// A message's columns as the message queries list them, from `first` on,
// into a row as made by default (read in place, a row is not moved).
void read_message_row(const StatementUse& s, int first, MessageRow& row) {
    row.id = s.number(first);
    row.folder = s.number(first + 1);
    row.flags = static_cast<uint32_t>(s.number(first + 2));
    row.subject = utf8_to_utf16(s.text_view(first + 3));
    row.delivery_time = s.optional_number(first + 4);
    row.modification_time = s.number(first + 5);
    row.sender_name = optional_utf16(s, first + 6);
    row.sender_address = optional_utf16(s, first + 7);
    // Nearly every message is of the class a row starts with.
    if (const std::string_view message_class = s.text_view(first + 8);
        message_class != "IPM.SMStext") {
        row.message_class = utf8_to_utf16(message_class);
    }
    row.report_requested = s.number(first + 9) != 0;
    row.status = static_cast<uint32_t>(s.number(first + 10));
    row.sms_unicode = s.number(first + 11) != 0;
    row.submitted = s.number(first + 12) != 0;
}

MessageRow message_row(const StatementUse& s, int first) {
    MessageRow row;
    read_message_row(s, first, row);
    return row;
}

// A recipient's columns as the recipient queries list them, from `first` on.
RecipientRow recipient_row(const StatementUse& s, int first) {
    return {static_cast<uint32_t>(s.number(first)), utf8_to_utf16(s.text_view(first + 1)),
            optional_utf16(s, first + 2), optional_utf16(s, first + 3)};
}

// How many ids one batched read binds.
constexpr size_t kBatch = 256;

// "?1, ?2, ... ?256" for a batched read's IN list.
std::string batch_parameters() {
    std::string list;
    for (size_t i = 1; i <= kBatch; ++i) {
        list += (i > 1 ? ", ?" : "?") + std::to_string(i);
    }
    return list;
}

const std::string kBatchMessages =
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id IN (" +
    batch_parameters() + ")";
const std::string kBatchRecipients =
    "SELECT message, type, address_type, name, address FROM recipients WHERE message IN (" +
    batch_parameters() + ") ORDER BY message, position";
// The same for a batch of ids close together (a first start reads a folder's
// messages in id order): one walk over the range instead of a lookup of each
// id, the rows no id asked for passed over.
const std::string kRangeMessages =
    "SELECT id, folder, flags, subject, delivery_time, modification_time, sender_name,"
    " sender_address, message_class, report_requested, status, sms_unicode, submitted"
    " FROM messages WHERE id BETWEEN ?1 AND ?2";
const std::string kRangeRecipients =
    "SELECT message, type, address_type, name, address FROM recipients"
    " WHERE message BETWEEN ?1 AND ?2 ORDER BY message, position";

// A folder's messages with their recipients in folder order, from a
// position on: a message with several recipients comes as that many rows.
// Ids asked for in the order a folder lists them (a first start reads each
// folder's new messages so) are read in one walk, as a reader of the whole
// folder would.
const std::string kWalkStart = "SELECT folder, position FROM messages WHERE id = ?1";
const std::string kWalkMessages =
    "SELECT m.id, m.folder, m.flags, m.subject, m.delivery_time, m.modification_time,"
    " m.sender_name, m.sender_address, m.message_class, m.report_requested, m.status,"
    " m.sms_unicode, m.submitted, r.type, r.address_type, r.name, r.address"
    " FROM messages m LEFT JOIN recipients r ON r.message = m.id"
    " WHERE m.folder = ?1 AND m.position >= ?2 ORDER BY m.position, r.position";
// The walk's first recipient column; a row without a recipient has null there.
constexpr int kWalkRecipient = 13;

// Whether a batch's ids (sorted) span few enough rows to be read as a range:
// at most twice as many as the batch asks for.
bool dense(int64_t lowest, int64_t highest, size_t count) {
    return static_cast<uint64_t>(highest) - static_cast<uint64_t>(lowest) < 2 * count;
}

void bind_range(StatementUse& s, int64_t lowest, int64_t highest) {
    s.bind(1, lowest);
    s.bind(2, highest);
}

// Binds a batch's ids to the IN list, the places left over to null.
void bind_batch(StatementUse& s, std::span<const int64_t> ids) {
    for (size_t i = 0; i < kBatch; ++i) {
        const int parameter = static_cast<int>(i) + 1;
        if (i < ids.size()) {
            s.bind(parameter, ids[i]);
        } else {
            s.bind_null(parameter);
        }
    }
}

// Where a sequential read of a folder's ids stopped, and what the database
// looked like then: it is only continued while nothing has been written.
struct Cursor {
    int64_t next_index = 0;
    int64_t last_position = 0;
    int64_t data_version = 0;
    uint64_t own_writes = 0;
};

}  // namespace

struct MessageDatabase::Impl {
    bool open(const std::filesystem::path& file) {
        cursors.clear();
        if (!connection.open(file, kSchema, kSchemaVersion, kQueries)) {
            return false;
        }
        sqlite3_exec(connection.db(), "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
        return true;
    }
    std::optional<int64_t> single_number(Query query, int64_t a, std::optional<int64_t> b = {});
    bool write(const std::function<bool()>& work);
    bool put_recipients(int64_t message, const std::vector<RecipientRow>& recipients);
    std::optional<int64_t> insert(const MessageRow& row);
    bool read_ids(int64_t folder, int64_t index, int64_t count, std::vector<int64_t>& out);
    bool read_ids_from_end(int64_t folder, int64_t index, int64_t count, int64_t total,
                           int64_t version, std::vector<int64_t>& out);
    std::optional<int64_t> sms_folder(FolderKind kind);
    std::optional<uint32_t> unread_count();
    // Called before every read: inside a run of reads they share one read
    // transaction.
    void reading() {
        if (read_runs > 0) {
            connection.hold_read();
        }
    }
    std::optional<bool> set_flag(int64_t folder, int64_t message, uint32_t flag, bool on,
                                 int64_t now);

    // Serialises the connection.
    std::mutex mutex;
    SqliteConnection connection;
    // Counts this connection's commits: SQLite's data version only changes
    // with other connections' commits.
    uint64_t own_writes = 0;
    std::map<int64_t, Cursor> cursors;
    // begin_reads calls not yet ended.
    int read_runs = 0;
};

std::optional<int64_t> MessageDatabase::Impl::single_number(Query query, int64_t a,
                                                            std::optional<int64_t> b) {
    StatementUse statement = connection.use(query);
    statement.bind(1, a);
    if (b) {
        statement.bind(2, *b);
    }
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return statement.number(0);
}

bool MessageDatabase::Impl::write(const std::function<bool()>& work) {
    if (!connection.write(work)) {
        return false;
    }
    ++own_writes;
    return true;
}

bool MessageDatabase::Impl::put_recipients(int64_t message,
                                           const std::vector<RecipientRow>& recipients) {
    {
        StatementUse clear = connection.use(kClearRecipients);
        clear.bind(1, message);
        if (!clear.done()) {
            return false;
        }
    }
    int64_t position = 0;
    for (const RecipientRow& recipient : recipients) {
        const std::string address_type = utf16_to_utf8(recipient.address_type);
        const auto name = to_utf8(recipient.name);
        const auto address = to_utf8(recipient.address);
        StatementUse insert = connection.use(kInsertRecipient);
        insert.bind(1, message);
        insert.bind(2, position++);
        insert.bind(3, static_cast<int64_t>(recipient.type));
        insert.bind(4, address_type);
        insert.bind(5, name);
        insert.bind(6, address);
        if (!insert.done()) {
            return false;
        }
    }
    return true;
}

namespace {

// Binds the fields from flags on (parameters 3 to 13) of an insert or update.
void bind_fields(StatementUse& statement, const MessageRow& row,
                 const std::vector<std::optional<std::string>>& texts) {
    statement.bind(3, static_cast<int64_t>(row.flags));
    statement.bind(4, texts[0]);
    statement.bind(5, row.delivery_time);
    statement.bind(6, row.modification_time);
    statement.bind(7, texts[1]);
    statement.bind(8, texts[2]);
    statement.bind(9, texts[3]);
    statement.bind(10, static_cast<int64_t>(row.report_requested));
    statement.bind(11, static_cast<int64_t>(row.status));
    statement.bind(12, static_cast<int64_t>(row.sms_unicode));
    statement.bind(13, static_cast<int64_t>(row.submitted));
}

std::vector<std::optional<std::string>> field_texts(const MessageRow& row) {
    return {utf16_to_utf8(row.subject), to_utf8(row.sender_name), to_utf8(row.sender_address),
            utf16_to_utf8(row.message_class)};
}

}  // namespace

std::optional<int64_t> MessageDatabase::Impl::insert(const MessageRow& row) {
    const auto position = single_number(kNextPosition, row.folder);
    if (!position) {
        return std::nullopt;
    }
    const auto texts = field_texts(row);
    StatementUse statement = connection.use(kInsert);
    statement.bind(1, row.folder);
    statement.bind(2, *position);
    bind_fields(statement, row, texts);
    if (!statement.done()) {
        return std::nullopt;
    }
    return sqlite3_last_insert_rowid(connection.db());
}

// Inside a read transaction, so that the data version and the rows come
// from one snapshot.
bool MessageDatabase::Impl::read_ids(int64_t folder, int64_t index, int64_t count,
                                     std::vector<int64_t>& out) {
    std::optional<int64_t> version;
    {
        StatementUse statement = connection.use(kDataVersion);
        if (statement.step() == SQLITE_ROW) {
            version = statement.number(0);
        }
    }
    if (!version) {
        return false;
    }
    const auto found = cursors.find(folder);
    const bool continues = found != cursors.end() && found->second.next_index == index &&
                           found->second.data_version == *version &&
                           found->second.own_writes == own_writes;
    if (!continues) {
        // A window in the folder's later half is counted from its end, which
        // passes over fewer rows (a start looks at a folder's newest ids).
        const std::optional<int64_t> total = single_number(kCount, folder);
        if (total && index > *total / 2) {
            return read_ids_from_end(folder, index, count, *total, *version, out);
        }
    }
    StatementUse statement = connection.use(continues ? kIdsAfter : kIdsAt);
    statement.bind(1, folder);
    if (continues) {
        statement.bind(2, found->second.last_position);
        statement.bind(3, count);
    } else {
        statement.bind(2, count);
        statement.bind(3, index);
    }
    // Only a full window has a next one to continue from; its last row's
    // position is all the cursor needs.
    std::optional<int64_t> last_position;
    int status;
    while ((status = statement.step()) == SQLITE_ROW) {
        out.push_back(statement.number(0));
        if (static_cast<int64_t>(out.size()) == count) {
            last_position = statement.number(1);
        }
    }
    if (status != SQLITE_DONE) {
        return false;
    }
    if (last_position) {
        cursors[folder] = Cursor{index + count, *last_position, *version, own_writes};
    }
    return true;
}

bool MessageDatabase::Impl::read_ids_from_end(int64_t folder, int64_t index, int64_t count,
                                              int64_t total, int64_t version,
                                              std::vector<int64_t>& out) {
    const int64_t wanted = std::clamp<int64_t>(total - index, 0, count);
    StatementUse statement = connection.use(kIdsFromEnd);
    statement.bind(1, folder);
    statement.bind(2, wanted);
    statement.bind(3, total - index - wanted);
    const size_t first = out.size();
    std::optional<int64_t> last_position;
    int status;
    while ((status = statement.step()) == SQLITE_ROW) {
        if (out.size() == first) {
            last_position = statement.number(1);
        }
        out.push_back(statement.number(0));
    }
    if (status != SQLITE_DONE) {
        return false;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
    if (last_position && static_cast<int64_t>(out.size() - first) == count) {
        cursors[folder] = Cursor{index + count, *last_position, version, own_writes};
    }
    return true;
}

std::optional<int64_t> MessageDatabase::Impl::sms_folder(FolderKind kind) {
    const std::string name = utf16_to_utf8(kSmsStore);
    StatementUse statement = connection.use(kSmsFolder);
    statement.bind(1, name);
    statement.bind(2, static_cast<int64_t>(kind));
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return statement.number(0);
}

// Sets or clears a flag of a message of the folder; false when the folder
// holds no such message, nothing when a statement failed. Nothing is
// written when the flag is as asked.
std::optional<bool> MessageDatabase::Impl::set_flag(int64_t folder, int64_t message, uint32_t flag,
                                                    bool on, int64_t now) {
    uint32_t old_flags = 0;
    {
        StatementUse statement = connection.use(kFlagsIn);
        statement.bind(1, message);
        statement.bind(2, folder);
        const int status = statement.step();
        if (status != SQLITE_ROW) {
            return status == SQLITE_DONE ? std::optional<bool>(false) : std::nullopt;
        }
        old_flags = static_cast<uint32_t>(statement.number(0));
    }
    const uint32_t new_flags = on ? old_flags | flag : old_flags & ~flag;
    if (new_flags == old_flags) {
        return true;
    }
    StatementUse statement = connection.use(kSetFlags);
    statement.bind(1, message);
    statement.bind(2, static_cast<int64_t>(new_flags));
    statement.bind(3, now);
    return statement.done() ? std::optional<bool>(true) : std::nullopt;
}

std::optional<uint32_t> MessageDatabase::Impl::unread_count() {
    static_assert((kMessageRead | kMessageFromMe) == 33, "the unread index and query use 33");
    const auto inbox = sms_folder(FolderKind::Inbox);
    const auto count = inbox ? single_number(kUnread, *inbox) : std::nullopt;
    return count ? std::optional<uint32_t>(static_cast<uint32_t>(*count)) : std::nullopt;
}

MessageDatabase* MessageDatabase::current() {
    static DeviceInstance<MessageDatabase> instance(
        std::unique_ptr<MessageDatabase>(new MessageDatabase(std::make_unique<Impl>())));
    return instance.get([](MessageDatabase& database) {
        std::lock_guard connection(database.impl_->mutex);
        return database.impl_->open(current_file());
    });
}

std::filesystem::path MessageDatabase::current_file() {
    return Device::current().root() / "messages.db";
}

std::unique_ptr<MessageDatabase> MessageDatabase::open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    if (!impl->open(file)) {
        return nullptr;
    }
    return std::unique_ptr<MessageDatabase>(new MessageDatabase(std::move(impl)));
}

MessageDatabase::MessageDatabase(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

MessageDatabase::~MessageDatabase() = default;

int64_t MessageDatabase::now_ticks() {
    using namespace std::chrono;
    constexpr int64_t kTicksTo1970 = 116444736000000000;
    const auto since_1970 = system_clock::now().time_since_epoch();
    return kTicksTo1970 + duration_cast<nanoseconds>(since_1970).count() / 100;
}

std::vector<StoreRow> MessageDatabase::stores() {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    std::vector<StoreRow> result;
    StatementUse statement = impl_->connection.use(kStores);
    while (statement.step() == SQLITE_ROW) {
        result.push_back({statement.number(0), utf8_to_utf16(statement.text(1))});
    }
    return result;
}

std::optional<StoreRow> MessageDatabase::store(int64_t id) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    StatementUse statement = impl_->connection.use(kStore);
    statement.bind(1, id);
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return StoreRow{statement.number(0), utf8_to_utf16(statement.text(1))};
}

std::optional<FolderRow> MessageDatabase::folder(int64_t id) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    StatementUse statement = impl_->connection.use(kFolder);
    statement.bind(1, id);
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return FolderRow{statement.number(0), statement.number(1),
                     static_cast<FolderKind>(statement.number(2)),
                     utf8_to_utf16(statement.text(3))};
}

std::optional<int64_t> MessageDatabase::find_folder(int64_t store, FolderKind kind) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->single_number(kFindFolder, store, static_cast<int64_t>(kind));
}

std::optional<int64_t> MessageDatabase::sms_folder(FolderKind kind) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->sms_folder(kind);
}

std::optional<int64_t> MessageDatabase::message_count(int64_t folder) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->single_number(kCount, folder);
}

bool MessageDatabase::message_ids(int64_t folder, int64_t index, int64_t count,
                                  std::vector<int64_t>& out) {
    out.clear();
    if (index < 0 || count < 0) {
        return false;
    }
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->connection.read([&] { return impl_->read_ids(folder, index, count, out); });
}

std::optional<std::vector<int64_t>> MessageDatabase::unread_ids(int64_t folder) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    StatementUse s = impl_->connection.use(kUnreadIds);
    s.bind(1, folder);
    std::vector<int64_t> ids;
    int status;
    while ((status = s.step()) == SQLITE_ROW) {
        ids.push_back(s.number(0));
    }
    if (status != SQLITE_DONE) {
        return std::nullopt;
    }
    return ids;
}

std::optional<MessageRow> MessageDatabase::message(int64_t id) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    StatementUse s = impl_->connection.use(kMessage);
    s.bind(1, id);
    if (s.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return message_row(s, 0);
}

std::optional<int64_t> MessageDatabase::message_store(int64_t id) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->single_number(kMessageStore, id);
}

std::optional<std::vector<RecipientRow>> MessageDatabase::recipients(int64_t message) {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    StatementUse s = impl_->connection.use(kRecipients);
    s.bind(1, message);
    std::vector<RecipientRow> result;
    int status;
    while ((status = s.step()) == SQLITE_ROW) {
        result.push_back(recipient_row(s, 0));
    }
    if (status != SQLITE_DONE) {
        return std::nullopt;
    }
    return result;
}

std::optional<std::vector<std::optional<StoredMessage>>> MessageDatabase::messages(
    std::span<const int64_t> ids) {
    std::vector<std::optional<StoredMessage>> found(ids.size());
    // Positions of the ids by id, so that rows (which come in folder or id
    // order, not the order asked) find their places.
    std::vector<std::pair<int64_t, size_t>> all;
    all.reserve(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        all.emplace_back(ids[i], i);
    }
    std::sort(all.begin(), all.end());
    using Places = std::vector<std::pair<int64_t, size_t>>;
    const auto places_in = [](const Places& places, int64_t id) {
        return std::equal_range(places.begin(), places.end(), std::pair<int64_t, size_t>(id, 0),
                                [](const auto& a, const auto& b) { return a.first < b.first; });
    };
    // The walk from the first id's place in its folder, while it finds the
    // ids asked for; it stops once it passed over as many other messages as
    // were asked for. What it does not find is looked up by id after it.
    const auto walk = [&] {
        int64_t folder = 0;
        int64_t position = 0;
        {
            StatementUse start(impl_->connection.prepared(kWalkStart));
            start.bind(1, ids.front());
            const int status = start.step();
            if (status != SQLITE_ROW) {
                return status == SQLITE_DONE;
            }
            folder = start.number(0);
            position = start.number(1);
        }
        StatementUse rows(impl_->connection.prepared(kWalkMessages));
        rows.bind(1, folder);
        rows.bind(2, position);
        size_t left = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            left += i == 0 || all[i].first != all[i - 1].first ? 1 : 0;
        }
        size_t others = 0;
        std::optional<int64_t> current;
        std::pair<Places::const_iterator, Places::const_iterator> at{all.end(), all.end()};
        int status;
        while ((status = rows.step()) == SQLITE_ROW) {
            const int64_t id = rows.number(0);
            if (id != current) {
                if (left == 0 || others > ids.size()) {
                    return true;
                }
                current = id;
                at = places_in(all, id);
                if (at.first == at.second) {
                    ++others;
                    continue;
                }
                --left;
                read_message_row(rows, 0, found[at.first->second].emplace().row);
            }
            if (at.first != at.second && !rows.is_null(kWalkRecipient)) {
                found[at.first->second]->recipients.push_back(recipient_row(rows, kWalkRecipient));
            }
        }
        return status == SQLITE_DONE;
    };
    // The same ids asked for more than once get the same message.
    const auto copy_repeated = [&] {
        for (size_t i = 1; i < all.size(); ++i) {
            if (all[i].first == all[i - 1].first) {
                found[all[i].second] = found[all[i - 1].second];
            }
        }
    };
    // The ids the walk did not find (all when the ids are far apart), a
    // batch at a time.
    Places wanted;
    const auto places = [&](int64_t id) { return places_in(wanted, id); };
    std::vector<int64_t> missing;
    const auto read_batch = [&](size_t start) {
        const size_t end = std::min(missing.size(), start + kBatch);
        const std::span<const int64_t> batch(missing.data() + start, end - start);
        wanted.clear();
        for (size_t i = start; i < end; ++i) {
            const auto [first, last] = places_in(all, missing[i]);
            wanted.insert(wanted.end(), first, last);
        }
        const int64_t lowest = wanted.front().first;
        const int64_t highest = wanted.back().first;
        const bool range = dense(lowest, highest, batch.size());
        StatementUse rows(impl_->connection.prepared(range ? kRangeMessages : kBatchMessages));
        StatementUse recipients(
            impl_->connection.prepared(range ? kRangeRecipients : kBatchRecipients));
        if (range) {
            bind_range(rows, lowest, highest);
            bind_range(recipients, lowest, highest);
        } else {
            bind_batch(rows, batch);
            bind_batch(recipients, batch);
        }
        int status;
        while ((status = rows.step()) == SQLITE_ROW) {
            const auto [first, last] = places(rows.number(0));
            for (auto at = first; at != last; ++at) {
                found[at->second] = StoredMessage{message_row(rows, 0), {}};
            }
        }
        if (status != SQLITE_DONE) {
            return false;
        }
        while ((status = recipients.step()) == SQLITE_ROW) {
            const auto [first, last] = places(recipients.number(0));
            for (auto at = first; at != last; ++at) {
                if (found[at->second]) {
                    found[at->second]->recipients.push_back(recipient_row(recipients, 1));
                }
            }
        }
        return status == SQLITE_DONE;
    };
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    const bool read = impl_->connection.read([&] {
        if (ids.empty()) {
            return true;
        }
        if (!walk()) {
            return false;
        }
        copy_repeated();
        // Distinct ids in id order, each looked up once.
        for (size_t i = 0; i < all.size(); ++i) {
            if (!found[all[i].second] && (i == 0 || all[i].first != all[i - 1].first)) {
                missing.push_back(all[i].first);
            }
        }
        for (size_t start = 0; start < missing.size(); start += kBatch) {
            if (!read_batch(start)) {
                return false;
            }
        }
        return true;
    });
    if (!read) {
        return std::nullopt;
    }
    return found;
}

namespace {

std::atomic<void (*)()> after_commit{nullptr};

}  // namespace

void MessageDatabase::set_after_commit(void (*hook)()) {
    after_commit = hook;
}

// A failed change publishes too: the count may be wrong from a writer that
// died before publishing.
bool MessageDatabase::change(const std::function<bool()>& work) {
    bool ok;
    {
        std::lock_guard lock(impl_->mutex);
        ok = impl_->write(work);
    }
    if (auto* hook = after_commit.load(); ok && hook) {
        hook();
    }
    publish_unread_count();
    return ok;
}

std::optional<int64_t> MessageDatabase::add_message(const MessageRow& row,
                                                    const std::vector<RecipientRow>& recipients) {
    MessageRow stored = row;
    if (stored.modification_time == 0) {
        stored.modification_time = now_ticks();
    }
    std::optional<int64_t> id;
    const bool ok = change([&] {
        id = impl_->insert(stored);
        return id && impl_->put_recipients(*id, recipients);
    });
    return ok ? id : std::nullopt;
}

bool MessageDatabase::update_message(const MessageRow& row) {
    MessageRow stored = row;
    stored.modification_time = now_ticks();
    const auto texts = field_texts(stored);
    return change([&] {
        StatementUse statement = impl_->connection.use(kUpdate);
        statement.bind(1, stored.id);
        bind_fields(statement, stored, texts);
        return statement.done() && sqlite3_changes(impl_->connection.db()) == 1;
    });
}

bool MessageDatabase::set_recipients(int64_t message, const std::vector<RecipientRow>& recipients) {
    return change([&] {
        return impl_->single_number(kExists, message).has_value() &&
               impl_->put_recipients(message, recipients);
    });
}

bool MessageDatabase::move_message(int64_t message, int64_t folder) {
    return change([&] {
        const auto position = impl_->single_number(kNextPosition, folder);
        if (!position) {
            return false;
        }
        StatementUse statement = impl_->connection.use(kMove);
        statement.bind(1, message);
        statement.bind(2, folder);
        statement.bind(3, *position);
        return statement.done() && sqlite3_changes(impl_->connection.db()) == 1;
    });
}

bool MessageDatabase::delete_message(int64_t message) {
    return change([&] {
        StatementUse clear = impl_->connection.use(kClearRecipients);
        clear.bind(1, message);
        if (!clear.done()) {
            return false;
        }
        StatementUse statement = impl_->connection.use(kDelete);
        statement.bind(1, message);
        return statement.done() && sqlite3_changes(impl_->connection.db()) == 1;
    });
}

std::optional<std::vector<bool>> MessageDatabase::set_read_flags(
    int64_t folder, const std::vector<int64_t>& messages, bool read) {
    const int64_t now = now_ticks();
    std::vector<bool> done;
    const bool ok = change([&] {
        done.assign(messages.size(), false);
        for (size_t i = 0; i < messages.size(); ++i) {
            // A failed statement, unlike a missing message, fails the whole.
            const auto set = impl_->set_flag(folder, messages[i], kMessageRead, read, now);
            if (!set) {
                return false;
            }
            done[i] = *set;
        }
        return true;
    });
    return ok ? std::optional<std::vector<bool>>(std::move(done)) : std::nullopt;
}

void MessageDatabase::begin_reads() {
    std::lock_guard lock(impl_->mutex);
    ++impl_->read_runs;
}

void MessageDatabase::end_reads() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->read_runs > 0 && --impl_->read_runs == 0) {
        impl_->connection.end_held_read();
    }
}

std::optional<uint32_t> MessageDatabase::unread_count() {
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    return impl_->unread_count();
}

// Counted inside the registry's write transaction, so that of two writers
// publishing at once the later one counts the other's change too and writes
// last. The message database is only read meanwhile: its write lock is held
// for nothing but the messages' own changes, and a program the new count
// starts is started once both databases are free.
void MessageDatabase::publish_unread_count() {
    RegistryStore* registry = RegistryStore::current();
    if (!registry) {
        return;
    }
    registry->set_computed(kUnreadKey, kUnreadValue, [this]() -> std::optional<RegValue> {
        const auto count = unread_count();
        if (!count) {
            return std::nullopt;
        }
        return RegValue{RegType::Dword,
                        {static_cast<uint8_t>(*count), static_cast<uint8_t>(*count >> 8),
                         static_cast<uint8_t>(*count >> 16), static_cast<uint8_t>(*count >> 24)}};
    });
}

}  // namespace platform
