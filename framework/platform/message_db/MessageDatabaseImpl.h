#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "framework/platform/message_db/MessageDatabase.h"
#include "framework/platform/message_db/MessageSchema.h"
#include "framework/platform/sqlite/SqliteConnection.h"

namespace platform {

namespace message_db {

// Where a sequential read of a folder's ids stopped, and what the database
// looked like then: it is only continued while nothing has been written.
struct Cursor {
    int64_t next_index = 0;
    int64_t last_position = 0;
    int64_t data_version = 0;
    uint64_t own_writes = 0;
};

}  // namespace message_db

// The connection behind a MessageDatabase and what it keeps between calls;
// every use holds its mutex.
struct MessageDatabase::Impl {
    bool open(const std::filesystem::path& file) {
        if (!connection.open(file, message_db::kSchema, message_db::kSchemaVersion,
                             message_db::kQueries)) {
            cursors.clear();
            return false;
        }
        opened();
        return true;
    }
    // Set up for a connection opened afresh (also by a write, when the disk
    // had been full): a new connection's data version starts anew, so no
    // read continues from before.
    void opened() {
        cursors.clear();
        opens = connection.opens();
        sqlite3_exec(connection.db(), "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    }
    std::optional<int64_t> single_number(message_db::Query query, int64_t a,
                                         std::optional<int64_t> b = {});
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
    // The connection's opens when it was last set up.
    uint64_t opens = 0;
    // Counts this connection's commits: SQLite's data version only changes
    // with other connections' commits.
    uint64_t own_writes = 0;
    std::map<int64_t, message_db::Cursor> cursors;
    // begin_reads calls not yet ended.
    int read_runs = 0;
};

}  // namespace platform
