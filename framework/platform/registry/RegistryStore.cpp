/*
 * Keeps the device registry in an SQLite database: keys as a tree of rows found by their folded
 * path, values under each key, and registrations that start a program when a watched value
 * changes. Each public method holds the Impl mutex for its whole use of the connection, and writes
 * run inside connection.write. Notifications made due by a write are collected inside that
 * transaction and started only after the lock is released. Paths are split at backslashes, lowered
 * and joined again, so lookups ignore case and doubled separators while each row keeps the
 * spelling first written.
 */
#include "framework/platform/registry/RegistryStore.h"

#include <sqlite3.h>

#include <array>
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "framework/platform/device/Device.h"
#include "framework/platform/registry/RegistryNotification.h"
#include "framework/platform/sqlite/DeviceInstance.h"
#include "framework/platform/sqlite/SqliteConnection.h"
#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

// Also set by the last statement of kSchema. Every statement of the schema
// is written so that it can run again on a database of an older version.
constexpr int kSchemaVersion = 2;

// Keys form a tree: each row names one key by its full folded path (the
// lookup column) and keeps its own last name as first written. Values belong
// to a key and are found by their folded name.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS keys (
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES keys(id),
    path TEXT NOT NULL UNIQUE,
    name TEXT NOT NULL
);
CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(parent, path);
CREATE TABLE IF NOT EXISTS key_values (
    key_id INTEGER NOT NULL REFERENCES keys(id),
    folded TEXT NOT NULL,
    name TEXT NOT NULL,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY (key_id, folded)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS notifications (
    folded_name TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    root TEXT NOT NULL,
    key TEXT NOT NULL,
    value TEXT NOT NULL,
    path TEXT NOT NULL,
    folded_value TEXT NOT NULL,
    condition INTEGER NOT NULL,
    mask INTEGER NOT NULL,
    target INTEGER NOT NULL,
    command_line TEXT NOT NULL,
    flags INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS notifications_by_value ON notifications(path, folded_value);
PRAGMA user_version = 2;
)sql";

// Each enumerator indexes kQueries and kQueryCount sizes it, so a new query needs its enumerator
// and its SQL at the same position.
enum Query {
    kGet,
    kFindKey,
    kInsertKey,
    kSetValue,
    kDeleteValue,
    kSubkeys,
    kRootKeys,
    kValueNames,
    kValueById,
    kWatchers,
    kAddNotification,
    kRemoveNotification,
    kNotifications,
    kQueryCount
};

// The columns a registration is read from, in the order read_notification
// takes them.
#define NOTIFICATION_COLUMNS "name, root, key, value, condition, mask, target, command_line, flags"

// Indexed by Query.
constexpr std::array<const char*, kQueryCount> kQueries = {
    "SELECT v.type, v.data FROM keys k JOIN key_values v ON v.key_id = k.id"
    " WHERE k.path = ?1 AND v.folded = ?2",
    "SELECT id FROM keys WHERE path = ?1",
    "INSERT INTO keys (parent, path, name) VALUES (?1, ?2, ?3)",
    "INSERT INTO key_values (key_id, folded, name, type, data) VALUES (?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT (key_id, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM key_values WHERE key_id = ?1 AND folded = ?2",
    "SELECT name FROM keys WHERE parent = ?1 ORDER BY path",
    "SELECT name FROM keys WHERE parent IS NULL ORDER BY path",
    "SELECT name FROM key_values WHERE key_id = ?1 ORDER BY folded",
    "SELECT type, data FROM key_values WHERE key_id = ?1 AND folded = ?2",
    "SELECT " NOTIFICATION_COLUMNS
    " FROM notifications WHERE path = ?1 AND folded_value = ?2"
    " ORDER BY folded_name",
    "INSERT INTO notifications (folded_name, " NOTIFICATION_COLUMNS
    ", path, folded_value)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)"
    " ON CONFLICT (folded_name) DO NOTHING",
    "DELETE FROM notifications WHERE folded_name = ?1",
    "SELECT " NOTIFICATION_COLUMNS " FROM notifications ORDER BY folded_name",
};

// Calls visit with each component of a key path, split at its separators;
// empty components (doubled or trailing separators) are skipped, so "A\\B\"
// names the same key as "A\B".
template <typename Visit>
void for_each_component(WStringView key, Visit&& visit) {
    // The <= lets the last component after the final separator be visited: for "A\B", end 1 visits
    // "A", then find fails at start 2, end becomes 3, "B" is visited and start 4 ends the loop. An
    // empty key visits nothing.
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find(u'\\', start);
        if (end == WStringView::npos) {
            end = key.size();
        }
        if (end > start) {
            visit(key.substr(start, end - start));
        }
        start = end + 1;
    }
}

// A key path's components, in order.
std::vector<WString> split_key(WStringView key) {
    std::vector<WString> parts;
    for_each_component(key, [&](WStringView part) { parts.emplace_back(part); });
    return parts;
}

// The lookup form of the first `count` components.
std::string folded_path(const std::vector<WString>& parts, size_t count) {
    // Components {"HKLM","Soft"} with count 2 give "hklm\soft"; count 0 gives an empty string.
    WString path;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            path += u'\\';
        }
        path += lower_text(parts[i]);
    }
    return utf16_to_utf8(path);
}

// The lookup form of a key path, as folded_path of its split components,
// written into out; wide holds the lowered units on the way. Both keep their
// buffers, so that a reused pair folds without allocating.
void fold_key_into(WStringView key, WString& wide, std::string& out) {
    // Its output must match folded_path's, because get looks up with it rows that set_computed
    // keyed with folded_path.
    wide.clear();
    for_each_component(key, [&](WStringView part) {
        if (!wide.empty()) {
            wide += u'\\';
        }
        for (const WChar unit : part) {
            wide += lower_unit(unit);
        }
    });
    out.clear();
    append_utf8(out, wide);
}

// The lookup form of a value name, the same way.
void fold_name_into(WStringView name, WString& wide, std::string& out) {
    // A value name is not split, so a backslash in it stays part of the name.
    wide.clear();
    for (const WChar unit : name) {
        wide += lower_unit(unit);
    }
    out.clear();
    append_utf8(out, wide);
}

// Steps to a row of (type, data); false when there is none.
bool read_value_row(StatementUse& statement, RegValue& out) {
    if (statement.step() != SQLITE_ROW) {
        return false;
    }
    // A zero-length blob may come back as a null pointer, which the guard when assigning turns
    // into empty data.
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement.get(), 1));
    const int size = sqlite3_column_bytes(statement.get(), 1);
    out.type = static_cast<RegType>(sqlite3_column_int64(statement.get(), 0));
    out.data.assign(data, data + (data ? size : 0));
    return true;
}

// A registration from a row of NOTIFICATION_COLUMNS.
RegistryNotification read_notification(const StatementUse& row) {
    // Numbers are stored as 64-bit integers and cut back to the 32 bits add_notification bound.
    const auto number = [&](int column) {
        return static_cast<uint32_t>(sqlite3_column_int64(row.get(), column));
    };
    RegistryNotification notification;
    notification.name = utf8_to_utf16(row.text(0));
    notification.root = utf8_to_utf16(row.text(1));
    notification.key = utf8_to_utf16(row.text(2));
    notification.value = utf8_to_utf16(row.text(3));
    notification.condition = static_cast<NotificationCondition>(number(4));
    notification.mask = number(5);
    notification.target = number(6);
    notification.command_line = utf8_to_utf16(row.text(7));
    notification.flags = number(8);
    return notification;
}

}  // namespace

struct RegistryStore::Impl {
    bool open(const std::filesystem::path& file) {
        return connection.open(file, kSchema, kSchemaVersion, kQueries);
    }
    bool is_open() const { return connection.is_open(); }
    sqlite3* db() const { return connection.db(); }
    StatementUse use(Query query) { return connection.use(query); }

    std::optional<sqlite3_int64> find_key(const std::string& folded);
    std::optional<sqlite3_int64> ensure_key(const std::vector<WString>& parts);
    bool write(const std::vector<WString>& parts, const std::function<bool(sqlite3_int64)>& work);
    std::vector<WString> names(Query query, std::optional<sqlite3_int64> owner);
    bool value_of(sqlite3_int64 key_id, const std::string& folded, RegValue& out);
    // The registrations on a value whose condition the value now written
    // (none: removed) meets.
    std::vector<RegistryNotification> due(const std::string& path, const std::string& folded,
                                          const RegValue* written);

    // Serialises the connection: the log may read the registry from any
    // thread.
    std::mutex mutex;
    SqliteConnection connection;
    // The reads' folded key path and value name, kept between reads (under
    // the mutex) so that a read allocates nothing once warm.
    WString wide_scratch;
    std::string path_scratch;
    std::string name_scratch;
    // Nested RegistryStore::hold_reads.
    int held_reads{0};
};

// The id of the row whose folded path matches exactly; nullopt when there is none.
std::optional<sqlite3_int64> RegistryStore::Impl::find_key(const std::string& folded) {
    StatementUse statement = use(kFindKey);
    statement.bind(1, folded);
    if (statement.step() != SQLITE_ROW) {
        return std::nullopt;
    }
    return sqlite3_column_int64(statement.get(), 0);
}

// Inside a write transaction: the key's id, creating it and any missing
// parent on the way.
std::optional<sqlite3_int64> RegistryStore::Impl::ensure_key(const std::vector<WString>& parts) {
    // When the whole key exists, one lookup suffices and nothing is inserted.
    if (auto id = find_key(folded_path(parts, parts.size()))) {
        return id;
    }
    std::optional<sqlite3_int64> parent;
    // For {A,B,C} with only A present: depth 1 finds A, depth 2 inserts "a\b" under A's id, depth
    // 3 inserts "a\b\c" under that, and the last id is returned.
    for (size_t depth = 1; depth <= parts.size(); ++depth) {
        const std::string folded = folded_path(parts, depth);
        if (auto id = find_key(folded)) {
            parent = id;
            continue;
        }
        StatementUse insert = use(kInsertKey);
        if (parent) {
            insert.bind(1, *parent);
        } else {
            insert.bind_null(1);
        }
        insert.bind(2, folded);
        // A row keeps the spelling of the write that created it; later writes in other case find
        // it by folded path and insert nothing.
        const std::string name = utf16_to_utf8(parts[depth - 1]);
        insert.bind(3, name);
        // A failed insert gives nullopt, which makes the transaction's work report false.
        if (insert.step() != SQLITE_DONE) {
            return std::nullopt;
        }
        // Read right after this connection's insert, which the mutex keeps from interleaving with
        // another.
        parent = sqlite3_last_insert_rowid(db());
    }
    return parent;
}

// Runs work on the key (created when missing) in one write transaction.
bool RegistryStore::Impl::write(const std::vector<WString>& parts,
                                const std::function<bool(sqlite3_int64)>& work) {
    // An empty path, or one of only separators, names no key, so nothing is written.
    if (parts.empty()) {
        return false;
    }
    return connection.write([&] {
        const auto id = ensure_key(parts);
        return id && work(*id);
    });
}

// owner is absent only for kRootKeys, whose SQL takes no parameter.
std::vector<WString> RegistryStore::Impl::names(Query query, std::optional<sqlite3_int64> owner) {
    std::vector<WString> result;
    StatementUse statement = use(query);
    if (owner) {
        statement.bind(1, *owner);
    }
    while (statement.step() == SQLITE_ROW) {
        result.push_back(utf8_to_utf16(statement.text(0)));
    }
    return result;
}

bool RegistryStore::Impl::value_of(sqlite3_int64 key_id, const std::string& folded, RegValue& out) {
    StatementUse statement = use(kValueById);
    statement.bind(1, key_id);
    statement.bind(2, folded);
    return read_value_row(statement, out);
}

// Every registration on the value is read and filtered by condition_met; with a null written value
// (a removal) condition_met gives false for each.
std::vector<RegistryNotification> RegistryStore::Impl::due(const std::string& path,
                                                           const std::string& folded,
                                                           const RegValue* written) {
    std::vector<RegistryNotification> result;
    StatementUse statement = use(kWatchers);
    statement.bind(1, path);
    statement.bind(2, folded);
    while (statement.step() == SQLITE_ROW) {
        RegistryNotification notification = read_notification(statement);
        if (notification.condition_met(written)) {
            result.push_back(std::move(notification));
        }
    }
    return result;
}

// One store through DeviceInstance; its callback opens the store on the device's registry file
// under the mutex.
RegistryStore* RegistryStore::current() {
    static DeviceInstance<RegistryStore> instance(
        std::unique_ptr<RegistryStore>(new RegistryStore(std::make_unique<Impl>())));
    return instance.get([](RegistryStore& store) {
        const std::filesystem::path file = Device::current().registry_file();
        std::lock_guard connection(store.impl_->mutex);
        return store.impl_->open(file);
    });
}

// A store on a given file outside the device instance; nullptr when the connection cannot open it
// with the schema.
std::unique_ptr<RegistryStore> RegistryStore::open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    if (!impl->open(file)) {
        return nullptr;
    }
    return std::unique_ptr<RegistryStore>(new RegistryStore(std::move(impl)));
}

RegistryStore::RegistryStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

RegistryStore::~RegistryStore() = default;

// Both folds share wide_scratch, so the key is fully folded into path_scratch before the name
// reuses the wide buffer. A path of only separators folds to empty and finds nothing.
bool RegistryStore::get(WStringView key, WStringView name, RegValue& out) {
    std::lock_guard lock(impl_->mutex);
    Impl& impl = *impl_;
    fold_key_into(key, impl.wide_scratch, impl.path_scratch);
    fold_name_into(name, impl.wide_scratch, impl.name_scratch);
    if (!impl.is_open() || impl.path_scratch.empty()) {
        return false;
    }
    StatementUse statement = impl.use(kGet);
    statement.bind(1, impl.path_scratch);
    statement.bind(2, impl.name_scratch);
    return read_value_row(statement, out);
}

// Nested calls are counted: only the first takes the connection's read hold, and end_held_reads
// releases it when the count returns to zero; an end call at zero is ignored.
void RegistryStore::hold_reads() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->held_reads++ == 0) {
        impl_->connection.hold_read();
    }
}

void RegistryStore::end_held_reads() {
    std::lock_guard lock(impl_->mutex);
    if (impl_->held_reads > 0 && --impl_->held_reads == 0) {
        impl_->connection.end_held_read();
    }
}

// A fixed value written through the same path as computed ones.
bool RegistryStore::set(WStringView key, WStringView name, const RegValue& value) {
    return set_computed(key, name, [&] { return std::optional<RegValue>(value); });
}

bool RegistryStore::set_computed(WStringView key, WStringView name,
                                 const std::function<std::optional<RegValue>()>& value) {
    // Folded forms are computed before locking. written keeps the caller's spelling for the name
    // column; the upsert updates only type and data, so an existing value keeps its first
    // spelling.
    const auto parts = split_key(key);
    const std::string path = folded_path(parts, parts.size());
    const std::string folded = utf16_to_utf8(lower_text(name));
    const std::string written = utf16_to_utf8(name);
    std::vector<RegistryNotification> due;
    {
        std::lock_guard lock(impl_->mutex);
        if (parts.empty()) {
            return false;
        }
        const bool done = impl_->connection.write([&] {
            // value runs with the mutex held, so it must not call this store again: std::mutex
            // would be locked twice on the same thread.
            const std::optional<RegValue> wanted = value();
            // nullopt means nothing to write: the transaction reports success and no key is
            // created.
            if (!wanted) {
                return true;
            }
            const auto id = impl_->ensure_key(parts);
            if (!id) {
                return false;
            }
            RegValue before;
            // Writing DWORD 5 over DWORD 5 changes nothing, so no row is updated and no program
            // starts; programs start only on a new value or a different type or bytes.
            const bool changed = !impl_->value_of(*id, folded, before) ||
                                 before.type != wanted->type || before.data != wanted->data;
            if (!changed) {
                return true;
            }
            StatementUse statement = impl_->use(kSetValue);
            statement.bind(1, *id);
            statement.bind(2, folded);
            statement.bind(3, written);
            statement.bind(4, static_cast<sqlite3_int64>(wanted->type));
            statement.bind_blob(5, wanted->data);
            if (statement.step() != SQLITE_DONE) {
                return false;
            }
            // Gathered inside the transaction so the registrations match the state the write
            // committed against.
            due = impl_->due(path, folded, &*wanted);
            return true;
        });
        if (!done) {
            return false;
        }
    }
    // Started once the write is committed and the connection free again.
    for (const auto& notification : due) {
        start_notified_program(notification);
    }
    return true;
}

RegistryStore::Removal RegistryStore::remove_value(WStringView key, WStringView name) {
    // NoKey for an empty path or missing key, NoValue when the delete touched no row, Removed when
    // it did, Failed when the store is closed or the statement or transaction fails.
    const auto parts = split_key(key);
    const std::string path = folded_path(parts, parts.size());
    const std::string folded = utf16_to_utf8(lower_text(name));
    std::vector<RegistryNotification> due;
    Removal removal = Removal::Failed;
    {
        std::lock_guard lock(impl_->mutex);
        if (!impl_->is_open()) {
            return Removal::Failed;
        }
        // Keys are never deleted, so the id found stays valid for the delete.
        const auto id = parts.empty() ? std::nullopt : impl_->find_key(path);
        if (!id) {
            return Removal::NoKey;
        }
        const bool done = impl_->connection.write([&] {
            StatementUse statement = impl_->use(kDeleteValue);
            statement.bind(1, *id);
            statement.bind(2, folded);
            if (statement.step() == SQLITE_DONE) {
                // sqlite3_changes counts the rows of this connection's last statement, here the
                // delete.
                removal = sqlite3_changes(impl_->db()) > 0 ? Removal::Removed : Removal::NoValue;
                due = removal == Removal::Removed ? impl_->due(path, folded, nullptr) : due;
            }
            return removal != Removal::Failed;
        });
        if (!done) {
            return Removal::Failed;
        }
    }
    for (const auto& notification : due) {
        start_notified_program(notification);
    }
    return removal;
}

uint32_t RegistryStore::add_notification(const RegistryNotification& notification) {
    const auto parts = split_key(notification.key_path());
    const auto text = [](WStringView wide) { return utf16_to_utf8(wide); };
    std::lock_guard lock(impl_->mutex);
    // An empty name, or a key path of only separators, cannot be registered.
    if (!impl_->is_open() || parts.empty() || notification.name.empty()) {
        return kNotificationFailed;
    }
    StatementUse statement = impl_->use(kAddNotification);
    const std::string texts[] = {
        text(lower_text(notification.name)),
        text(notification.name),
        text(notification.root),
        text(notification.key),
        text(notification.value),
    };
    for (int i = 0; i < 5; ++i) {
        statement.bind(i + 1, texts[i]);
    }
    statement.bind(6, static_cast<sqlite3_int64>(notification.condition));
    statement.bind(7, sqlite3_int64{notification.mask});
    statement.bind(8, sqlite3_int64{notification.target});
    const std::string command_line = text(notification.command_line);
    statement.bind(9, command_line);
    statement.bind(10, sqlite3_int64{notification.flags});
    // Folded as set_computed and remove_value fold their path and name, so kWatchers finds this
    // row for writes to the value.
    const std::string path = folded_path(parts, parts.size());
    const std::string value = text(lower_text(notification.value));
    statement.bind(11, path);
    statement.bind(12, value);
    if (statement.step() != SQLITE_DONE) {
        return kNotificationFailed;
    }
    // ON CONFLICT DO NOTHING leaves zero changes when the folded name exists, so "Alarm" after
    // "ALARM" gives kNotificationExists and the first registration stays.
    return sqlite3_changes(impl_->db()) > 0 ? kNotificationOk : kNotificationExists;
}

// The name is folded as on add; kNotificationMissing when no row had it.
uint32_t RegistryStore::remove_notification(WStringView name) {
    const std::string folded = utf16_to_utf8(lower_text(name));
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return kNotificationFailed;
    }
    StatementUse statement = impl_->use(kRemoveNotification);
    statement.bind(1, folded);
    if (statement.step() != SQLITE_DONE) {
        return kNotificationFailed;
    }
    return sqlite3_changes(impl_->db()) > 0 ? kNotificationOk : kNotificationMissing;
}

// Every registration ordered by folded name; empty when the store is not open.
std::vector<RegistryNotification> RegistryStore::notifications() {
    std::vector<RegistryNotification> result;
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return result;
    }
    StatementUse statement = impl_->use(kNotifications);
    while (statement.step() == SQLITE_ROW) {
        result.push_back(read_notification(statement));
    }
    return result;
}

// An empty path is never a key here, although subkeys lists the roots for it.
bool RegistryStore::key_exists(WStringView key) {
    const auto parts = split_key(key);
    const std::string path = folded_path(parts, parts.size());
    std::lock_guard lock(impl_->mutex);
    return impl_->is_open() && !parts.empty() && impl_->find_key(path).has_value();
}

// Creates the key and any missing parent with work that does nothing; false for an empty path.
bool RegistryStore::create_key(WStringView key) {
    const auto parts = split_key(key);
    std::lock_guard lock(impl_->mutex);
    return impl_->write(parts, [](sqlite3_int64) { return true; });
}

// Names are returned as first written, ordered by their folded path.
std::vector<WString> RegistryStore::subkeys(WStringView key) {
    const auto parts = split_key(key);
    const std::string path = folded_path(parts, parts.size());
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return {};
    }
    // The empty path lists the roots that exist.
    if (parts.empty()) {
        return impl_->names(kRootKeys, std::nullopt);
    }
    const auto id = impl_->find_key(path);
    return id ? impl_->names(kSubkeys, id) : std::vector<WString>();
}

// A missing key gives an empty list, the same as a key without values.
std::vector<WString> RegistryStore::value_names(WStringView key) {
    const auto parts = split_key(key);
    const std::string path = folded_path(parts, parts.size());
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open() || parts.empty()) {
        return {};
    }
    const auto id = impl_->find_key(path);
    return id ? impl_->names(kValueNames, id) : std::vector<WString>();
}

}  // namespace platform
