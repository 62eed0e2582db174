/*
 * Stores contacts and appointments in an SQLite database: an items table with one column per
 * property from the property table plus a photo blob, and a changes table that logs each write.
 * Every public method first takes the Impl mutex. It then either runs a fixed query from kQueries
 * through use(), or builds SQL from a list of property ids and takes a prepared statement from the
 * connection's cache, keyed by the SQL text. Each writer does its folder lookup, its data
 * statement and its log insert inside one callback given to connection.write, and any failing step
 * makes that callback return false. Text is held as UTF-8 in the database and converted to and
 * from WString at the edges.
 */
#include "framework/platform/pim/PimStore.h"

#include <limits>
#include <mutex>
#include <string>
#include <utility>

#include "framework/platform/device/Device.h"
#include "framework/platform/sqlite/DeviceInstance.h"
#include "framework/platform/sqlite/SqliteConnection.h"
#include "framework/platform/text/Unicode.h"

namespace platform {
namespace {

constexpr int kSchemaVersion = 1;
// Watchers read the log within moments of a write; a thousand rows cover any
// burst a device tool or a synchronisation makes in between.
constexpr int64_t kLogRowsKept = 1000;

// Every kind other than Text (Int32, Flag, FileTime) is stored as INTEGER and travels through
// PimValue::number.
bool is_text(uint32_t id) {
    return property_kind_code(id) == static_cast<uint16_t>(PimKind::Text);
}

// One column a property, named by the property table; the photo apart.
std::string schema_sql() {
    // Because of IF NOT EXISTS, opening an existing file leaves its tables exactly as they were
    // created. AUTOINCREMENT keeps SQLite from reusing the rowid of a deleted row, which is what
    // keeps oids from being handed out twice.
    std::string sql =
        "CREATE TABLE IF NOT EXISTS items (\n"
        "    oid INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "    folder INTEGER NOT NULL,\n"
        "    photo BLOB";
    for (const PimColumn& column : pim_columns()) {
        sql += ",\n    ";
        sql += column.column;
        sql += is_text(column.id) ? " TEXT" : " INTEGER";
    }
    // The (folder, oid) index serves the queries that filter by folder and walk it in oid order:
    // kItem, kCount and the whole-folder select. The log's position also uses AUTOINCREMENT, so
    // positions only ever grow.
    sql +=
        "\n);\n"
        "CREATE INDEX IF NOT EXISTS items_by_folder ON items(folder, oid);\n"
        "CREATE TABLE IF NOT EXISTS changes (\n"
        "    position INTEGER PRIMARY KEY AUTOINCREMENT,\n"
        "    kind INTEGER NOT NULL,\n"
        "    oid INTEGER NOT NULL,\n"
        "    folder INTEGER NOT NULL\n"
        ");\n"
        "PRAGMA user_version = 1;\n";
    return sql;
}

// What a read selects for a property: its column, the row's key for the
// oid, nothing for a property the store does not keep.
const char* select_expression(uint32_t id) {
    // The oid is not in the column table, so it has to be caught before the lookup.
    if (id == kOidProperty) {
        return "oid";
    }
    const PimColumn* column = find_pim_column(id);
    // Selecting the literal NULL keeps one result column per id, so read_row's column i+1 still
    // lines up with ids[i], and that column reads back as not found.
    return column ? column->column : "NULL";
}

// The leading oid makes column 0 the row key, so ids[i] lands in column i+1. For example, ids
// {kOidProperty, kEventSubject} with whole_folder false give "SELECT oid, oid, subject FROM items
// WHERE oid = ?1". The whole-folder form orders by oid, the same order kItem walks.
std::string select_sql(std::span<const uint32_t> ids, bool whole_folder) {
    std::string sql = "SELECT oid";
    for (const uint32_t id : ids) {
        sql += ", ";
        sql += select_expression(id);
    }
    sql +=
        whole_folder ? " FROM items WHERE folder = ?1 ORDER BY oid" : " FROM items WHERE oid = ?1";
    return sql;
}

// Resizing rather than rebuilding lets a caller's vector keep its capacity from row to row. Each
// entry is fully reset, so no value from an earlier row survives.
void read_row(const StatementUse& row, std::span<const uint32_t> ids, std::vector<PimValue>& out) {
    out.resize(ids.size());
    for (size_t i = 0; i < ids.size(); ++i) {
        PimValue& value = out[i];
        const int column = static_cast<int>(i) + 1;
        value.id = ids[i];
        // SQL NULL covers both an item without a value and an id selected as NULL; both come out
        // flagged kPropertyNotFound with zero and empty text.
        value.flags = row.is_null(column) ? kPropertyNotFound : 0;
        value.number = 0;
        value.text.clear();
        if (value.flags != 0) {
            continue;
        }
        if (is_text(value.id)) {
            value.text = utf8_to_utf16(row.text(column));
        } else {
            value.number = row.number(column);
        }
    }
}

// A kPropertyNotFound flag clears the column by binding NULL, whatever number or text the value
// carries. Text is converted from UTF-16 to UTF-8 before binding.
void bind_value(StatementUse& statement, int index, const PimValue& value) {
    if (value.flags & kPropertyNotFound) {
        statement.bind_null(index);
    } else if (is_text(value.id)) {
        statement.bind_copy(index, utf16_to_utf8(value.text));
    } else {
        statement.bind(index, value.number);
    }
}

// Indexes into kQueries, so both must keep the same order; kQueryCount sizes the array.
enum Query {
    kFolderOf,
    kItem,
    kCount,
    kPhoto,
    kSetPhoto,
    kDelete,
    kLog,
    kPrune,
    kPosition,
    kChanges,
    kQueryCount
};

// kItem's OFFSET counts from 0. kPosition's COALESCE turns an empty log into 0. kChanges returns
// at most 256 rows a call, so a reader must loop using the last position it got.
constexpr const char* kQueries[kQueryCount] = {
    "SELECT folder FROM items WHERE oid = ?1",
    "SELECT oid FROM items WHERE folder = ?1 ORDER BY oid LIMIT 1 OFFSET ?2",
    "SELECT COUNT(*) FROM items WHERE folder = ?1",
    "SELECT photo FROM items WHERE oid = ?1 AND photo IS NOT NULL",
    "UPDATE items SET photo = ?2 WHERE oid = ?1",
    "DELETE FROM items WHERE oid = ?1",
    "INSERT INTO changes (kind, oid, folder) VALUES (?1, ?2, ?3)",
    "DELETE FROM changes WHERE position <= ?1",
    "SELECT COALESCE(MAX(position), 0) FROM changes",
    // The columns as created: position, kind, oid, folder.
    "SELECT * FROM changes WHERE position > ?1 ORDER BY position LIMIT 256",
};

}  // namespace

// The mutex serialises every use of the one connection within the process. Every public method
// takes it before touching the connection.
struct PimStore::Impl {
    bool open(const std::filesystem::path& file) {
        return connection.open(file, schema_sql(), kSchemaVersion, kQueries);
    }
    bool is_open() const { return connection.is_open(); }
    StatementUse use(Query query) { return connection.use(query); }
    // Reads and writes by their property lists, prepared once.
    sqlite3_stmt* cached(const std::string& sql) { return connection.prepared(sql); }
    // folder_of and log take no lock; they are only called while the caller holds the mutex, from
    // inside a write.
    uint32_t folder_of(uint32_t oid);
    bool log(PimChangeKind kind, uint32_t oid, uint32_t folder);

    std::mutex mutex;
    SqliteConnection connection;
};

// Returns 0 when no row matches, and every writer reads that 0 as "no such item". This relies on
// real folders being nonzero, as kCalendarFolder and kContactsFolder are.
uint32_t PimStore::Impl::folder_of(uint32_t oid) {
    StatementUse statement = use(kFolderOf);
    statement.bind(1, oid);
    return statement.step() == SQLITE_ROW ? static_cast<uint32_t>(statement.number(0)) : 0;
}

// The insert sits in its own scope, so its use of the statement ends before the prune statement
// runs.
bool PimStore::Impl::log(PimChangeKind kind, uint32_t oid, uint32_t folder) {
    {
        StatementUse insert = use(kLog);
        insert.bind(1, static_cast<int64_t>(kind));
        insert.bind(2, oid);
        insert.bind(3, folder);
        if (insert.step() != SQLITE_DONE) {
            return false;
        }
    }
    StatementUse prune = use(kPrune);
    // Keeps the newest kLogRowsKept positions. For example, after an insert at position 1500,
    // positions 1 to 500 are deleted and 501 to 1500 remain; before position 1001 the bound is 0
    // or less, and nothing is deleted.
    prune.bind(1, sqlite3_last_insert_rowid(connection.db()) - kLogRowsKept);
    return prune.step() == SQLITE_DONE;
}

// One store object per process, kept by DeviceInstance. The callback closes whatever connection is
// open, under the mutex, and opens pim.db only if the device root is an existing directory.
PimStore* PimStore::current() {
    static DeviceInstance<PimStore> instance(
        std::unique_ptr<PimStore>(new PimStore(std::make_unique<Impl>())));
    return instance.get([](PimStore& store) {
        const std::filesystem::path root = Device::current().root();
        std::lock_guard connection(store.impl_->mutex);
        // The database is not made for a device that does not exist
        // yet; the one of the device before is closed all the same.
        store.impl_->connection.close();
        return std::filesystem::is_directory(root) && store.impl_->open(file_in(root));
    });
}

// A standalone store on any file; null when the connection cannot be opened.
std::unique_ptr<PimStore> PimStore::open(const std::filesystem::path& file) {
    auto impl = std::make_unique<Impl>();
    if (!impl->open(file)) {
        return nullptr;
    }
    return std::unique_ptr<PimStore>(new PimStore(std::move(impl)));
}

PimStore::PimStore(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

PimStore::~PimStore() = default;

bool PimStore::read(uint32_t oid, std::span<const uint32_t> ids, std::vector<PimValue>& out) {
    std::lock_guard lock(impl_->mutex);
    // Each distinct ids list builds its own SQL text and is therefore prepared once and then
    // reused from the cache. A closed connection returns false.
    sqlite3_stmt* prepared = impl_->is_open() ? impl_->cached(select_sql(ids, false)) : nullptr;
    if (!prepared) {
        return false;
    }
    StatementUse statement(prepared);
    statement.bind(1, oid);
    // No row means no such item: returns false with out untouched.
    if (statement.step() != SQLITE_ROW) {
        return false;
    }
    read_row(statement, ids, out);
    return true;
}

uint32_t PimStore::folder_of(uint32_t oid) {
    std::lock_guard lock(impl_->mutex);
    return impl_->is_open() ? impl_->folder_of(oid) : 0;
}

uint32_t PimStore::count(uint32_t folder) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return 0;
    }
    StatementUse statement = impl_->use(kCount);
    statement.bind(1, folder);
    return statement.step() == SQLITE_ROW ? static_cast<uint32_t>(statement.number(0)) : 0;
}

uint32_t PimStore::item_oid(uint32_t folder, uint32_t index) {
    std::lock_guard lock(impl_->mutex);
    // Index 0 is rejected first, because index - 1 would otherwise wrap to the largest uint32_t.
    // For example, index 3 becomes OFFSET 2, the third item in oid order.
    if (!impl_->is_open() || index == 0) {
        return 0;
    }
    StatementUse statement = impl_->use(kItem);
    statement.bind(1, folder);
    statement.bind(2, index - 1);
    return statement.step() == SQLITE_ROW ? static_cast<uint32_t>(statement.number(0)) : 0;
}

bool PimStore::scan(
    uint32_t folder, std::span<const uint32_t> ids,
    const std::function<void(size_t count)>& on_count,
    const std::function<bool(size_t index, const std::vector<PimValue>& values)>& visit) {
    std::lock_guard lock(impl_->mutex);
    sqlite3_stmt* prepared = impl_->is_open() ? impl_->cached(select_sql(ids, true)) : nullptr;
    // The count and the rows come from one snapshot, so they agree.
    return prepared && impl_->connection.read([&] {
        size_t count = 0;
        {
            StatementUse counting = impl_->use(kCount);
            counting.bind(1, folder);
            if (counting.step() != SQLITE_ROW) {
                return false;
            }
            count = static_cast<size_t>(counting.number(0));
        }
        on_count(count);
        StatementUse statement(prepared);
        statement.bind(1, folder);
        // A single values vector is reused for every row, so visit must copy anything it wants to
        // keep.
        std::vector<PimValue> values;
        // Bounded by the count as well as by the rows, so visit never sees an index at or beyond
        // the number given to on_count.
        for (size_t index = 0; index < count && statement.step() == SQLITE_ROW; ++index) {
            read_row(statement, ids, values);
            if (!visit(index, values)) {
                break;
            }
        }
        return true;
    });
}

bool PimStore::read_photo(uint32_t oid, std::vector<uint8_t>& out) {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return false;
    }
    // The query skips NULL photos, so a missing item and an item without a photo both return
    // false.
    StatementUse statement = impl_->use(kPhoto);
    statement.bind(1, oid);
    if (statement.step() != SQLITE_ROW) {
        return false;
    }
    const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(statement.get(), 0));
    // sqlite3_column_blob returns null for a zero-length blob; out is then emptied rather than
    // reading from a null pointer.
    out.assign(bytes, bytes + (bytes ? sqlite3_column_bytes(statement.get(), 0) : 0));
    return true;
}

// The SQL is built before the lock is taken. Only values whose id has a column are inserted.
// Placeholder ?1 is the folder, the kept values take ?2 onward, and the photo comes last. For
// example, subject plus an unknown id plus a photo gives "INSERT INTO items (folder, subject,
// photo) VALUES (?1, ?2, ?3)".
uint32_t PimStore::add(uint32_t folder, std::span<const PimValue> values,
                       const std::vector<uint8_t>& photo) {
    std::string names = "folder";
    std::string marks = "?1";
    std::vector<const PimValue*> bound;
    for (const PimValue& value : values) {
        if (const PimColumn* column = find_pim_column(value.id)) {
            names += std::string(", ") + column->column;
            bound.push_back(&value);
            // The push comes first, so the first kept value gets ?2.
            marks += ", ?" + std::to_string(bound.size() + 1);
        }
    }
    // One past the last value placeholder: with one kept value it is 3.
    const int photo_index = static_cast<int>(bound.size()) + 2;
    if (!photo.empty()) {
        names += ", photo";
        marks += ", ?" + std::to_string(photo_index);
    }
    const std::string sql = "INSERT INTO items (" + names + ") VALUES (" + marks + ")";
    std::lock_guard lock(impl_->mutex);
    uint32_t oid = 0;
    const bool written = impl_->connection.write([&] {
        sqlite3_stmt* prepared = impl_->cached(sql);
        if (!prepared) {
            return false;
        }
        {
            StatementUse insert(prepared);
            insert.bind(1, folder);
            for (size_t i = 0; i < bound.size(); ++i) {
                bind_value(insert, static_cast<int>(i) + 2, *bound[i]);
            }
            if (!photo.empty()) {
                insert.bind_blob(photo_index, photo);
            }
            if (insert.step() != SQLITE_DONE) {
                return false;
            }
        }
        const int64_t row = sqlite3_last_insert_rowid(impl_->connection.db());
        // The new rowid must be positive and fit in a uint32_t oid; otherwise the write fails and
        // add returns 0.
        if (row <= 0 || row > std::numeric_limits<uint32_t>::max()) {
            return false;
        }
        oid = static_cast<uint32_t>(row);
        return impl_->log(PimChangeKind::Created, oid, folder);
    });
    return written ? oid : 0;
}

// Placeholder ?1 is the oid and the kept values take ?2 onward. For example, first_name and
// last_name give "UPDATE items SET first_name = ?2, last_name = ?3 WHERE oid = ?1".
bool PimStore::change(uint32_t oid, std::span<const PimValue> values) {
    std::string sets;
    std::vector<const PimValue*> bound;
    for (const PimValue& value : values) {
        if (const PimColumn* column = find_pim_column(value.id)) {
            bound.push_back(&value);
            sets += std::string(sets.empty() ? "" : ", ") + column->column + " = ?" +
                    std::to_string(bound.size() + 1);
        }
    }
    std::lock_guard lock(impl_->mutex);
    return impl_->connection.write([&] {
        // The folder is looked up inside the write, so a missing item fails without touching
        // anything, and the log entry gets the item's folder.
        const uint32_t folder = impl_->folder_of(oid);
        if (folder == 0) {
            return false;
        }
        // When no value has a column, the UPDATE is skipped, but an existing item still gets a
        // Changed entry in the log.
        if (!bound.empty()) {
            sqlite3_stmt* prepared = impl_->cached("UPDATE items SET " + sets + " WHERE oid = ?1");
            if (!prepared) {
                return false;
            }
            StatementUse update(prepared);
            update.bind(1, oid);
            for (size_t i = 0; i < bound.size(); ++i) {
                bind_value(update, static_cast<int>(i) + 2, *bound[i]);
            }
            if (update.step() != SQLITE_DONE) {
                return false;
            }
        }
        return impl_->log(PimChangeKind::Changed, oid, folder);
    });
}

bool PimStore::set_photo(uint32_t oid, const std::vector<uint8_t>& bytes) {
    std::lock_guard lock(impl_->mutex);
    return impl_->connection.write([&] {
        const uint32_t folder = impl_->folder_of(oid);
        if (folder == 0) {
            return false;
        }
        {
            StatementUse update = impl_->use(kSetPhoto);
            update.bind(1, oid);
            if (bytes.empty()) {
                // Binding NULL removes the photo, so read_photo then returns false for this item.
                update.bind_null(2);
            } else {
                update.bind_blob(2, bytes);
            }
            if (update.step() != SQLITE_DONE) {
                return false;
            }
        }
        return impl_->log(PimChangeKind::Changed, oid, folder);
    });
}

bool PimStore::remove(uint32_t oid) {
    std::lock_guard lock(impl_->mutex);
    return impl_->connection.write([&] {
        // The folder has to be read before the delete: once the row is gone, the log entry could
        // not learn it.
        const uint32_t folder = impl_->folder_of(oid);
        if (folder == 0) {
            return false;
        }
        {
            StatementUse statement = impl_->use(kDelete);
            statement.bind(1, oid);
            if (statement.step() != SQLITE_DONE) {
                return false;
            }
        }
        return impl_->log(PimChangeKind::Deleted, oid, folder);
    });
}

int64_t PimStore::log_position() {
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return 0;
    }
    StatementUse statement = impl_->use(kPosition);
    // Returns 0 both for a closed store and for an empty log.
    return statement.step() == SQLITE_ROW ? statement.number(0) : 0;
}

std::vector<PimChange> PimStore::changes_after(int64_t position) {
    std::vector<PimChange> changes;
    std::lock_guard lock(impl_->mutex);
    if (!impl_->is_open()) {
        return changes;
    }
    StatementUse statement = impl_->use(kChanges);
    statement.bind(1, position);
    while (statement.step() == SQLITE_ROW) {
        // The columns are read by the SELECT * order noted in kQueries: position, kind, oid,
        // folder.
        changes.push_back({statement.number(0), static_cast<PimChangeKind>(statement.number(1)),
                           static_cast<uint32_t>(statement.number(2)),
                           static_cast<uint32_t>(statement.number(3))});
    }
    return changes;
}

}  // namespace platform
