#include "framework/platform/sqlite/SqliteConnection.h"

#include <iterator>

namespace platform {
namespace {

// Indexed by the transaction statements' enum.
constexpr const char* kTransactionQueries[] = {"BEGIN IMMEDIATE", "BEGIN", "COMMIT", "ROLLBACK"};

bool prepare_all(sqlite3* db, std::span<const char* const> queries,
                 std::span<sqlite3_stmt*> statements) {
    for (size_t i = 0; i < queries.size(); ++i) {
        if (sqlite3_prepare_v3(db, queries[i], -1, SQLITE_PREPARE_PERSISTENT, &statements[i],
                               nullptr) != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool SqliteConnection::open(const std::filesystem::path& file, const std::string& schema,
                            int schema_version, std::span<const char* const> queries) {
    static_assert(std::size(kTransactionQueries) == kTransactionCount);
    close();
    if (&file != &file_) {
        file_ = file;
        schema_ = schema;
    }
    schema_version_ = schema_version;
    queries_ = queries;
    ++opens_;
    DatabaseAccess access = DatabaseAccess::unreadable;
    db_ = open_private_database(file, schema, schema_version, &access);
    if (!db_) {
        access_ = access;
        return false;
    }
    statements_.assign(queries.size(), nullptr);
    if (!prepare_all(db_, queries, statements_) ||
        !prepare_all(db_, kTransactionQueries, transaction_)) {
        close();
        access_ = DatabaseAccess::unreadable;
        return false;
    }
    access_ = access;
    return true;
}

void SqliteConnection::close() {
    end_held_read();
    for (auto& statement : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    for (auto& statement : transaction_) {
        sqlite3_finalize(statement);
        statement = nullptr;
    }
    for (auto& [sql, statement] : prepared_) {
        sqlite3_finalize(statement);
    }
    prepared_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

// The busy timeout waits for the writer in front; in a burst of writers
// (messages arriving while the programs and the tools all write) this one's
// turn may not come within it, since SQLite's waiting is not a queue. A
// write transaction that did not begin did nothing, so it is begun again, as
// SQLite advises for a database that stays busy: a message is stored late
// rather than lost.
bool SqliteConnection::begin_write() {
    constexpr int kAttempts = kWriteWaitMs / kBusyTimeoutMs;
    for (int attempt = 1;; ++attempt) {
        const int status = StatementUse(transaction_[kBeginWrite]).step();
        if (status == SQLITE_DONE) {
            return true;
        }
        if ((status & 0xFF) != SQLITE_BUSY || attempt >= kAttempts) {
            return false;
        }
    }
}

void SqliteConnection::regain_writing() {
    if (is_open() && access_ == DatabaseAccess::read_only) {
        open(file_, schema_, schema_version_, queries_);
    }
}

sqlite3_stmt* SqliteConnection::prepared(const std::string& sql) {
    auto found = prepared_.find(sql);
    if (found != prepared_.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    prepared_.emplace(sql, statement);
    return statement;
}

}  // namespace platform
