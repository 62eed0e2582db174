#include "framework/platform/message_db/MessageDatabaseImpl.h"

#include <algorithm>

#include "framework/platform/message_db/MessageRows.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

using namespace message_db;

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
    const bool written = connection.write(work);
    if (connection.opens() != opens && connection.is_open()) {
        opened();
    }
    if (!written) {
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

}  // namespace platform
