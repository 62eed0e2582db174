#pragma once

#include <cstddef>
#include <vector>

// The message database's tables and the statements its reads and writes
// use, prepared once a connection.
namespace platform::message_db {

constexpr int kSchemaVersion = 2;

extern const char* const kSchema;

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

// The statements, indexed by Query.
extern const std::vector<const char*> kQueries;

}  // namespace platform::message_db
