#include "framework/platform/sqlite/SqliteConnection.h"

namespace platform {

bool SqliteConnection::open(const std::filesystem::path& file, const char* schema,
                            int schema_version, const std::vector<const char*>& queries) {
    close();
    db_ = open_private_database(file, schema, schema_version);
    if (!db_) {
        return false;
    }
    statements_.assign(queries.size(), nullptr);
    for (size_t i = 0; i < queries.size(); ++i) {
        if (sqlite3_prepare_v3(db_, queries[i], -1, SQLITE_PREPARE_PERSISTENT, &statements_[i],
                               nullptr) != SQLITE_OK) {
            close();
            return false;
        }
    }
    return true;
}

void SqliteConnection::close() {
    for (auto& statement : statements_) {
        sqlite3_finalize(statement);
    }
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::optional<int64_t> SqliteConnection::read_number(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    std::optional<int64_t> value;
    if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        value = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    return value;
}

}  // namespace platform
