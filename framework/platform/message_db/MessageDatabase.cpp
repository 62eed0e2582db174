#include "framework/platform/message_db/MessageDatabase.h"

#include <atomic>
#include <chrono>

#include "framework/platform/device/Device.h"
#include "framework/platform/message_db/MessageDatabaseImpl.h"
#include "framework/platform/message_db/MessageRows.h"
#include "framework/platform/message_db/StoredMessageReader.h"
#include "framework/platform/registry/RegistryStore.h"
#include "framework/platform/sqlite/DeviceInstance.h"
#include "framework/platform/text/Unicode.h"

namespace platform {

using namespace message_db;

namespace {

// How the current device's database last opened.
std::atomic<DatabaseAccess> current_opened{DatabaseAccess::unreadable};

}  // namespace

MessageDatabase* MessageDatabase::current() {
    static DeviceInstance<MessageDatabase> instance(
        std::unique_ptr<MessageDatabase>(new MessageDatabase(std::make_unique<Impl>())));
    return instance.get([](MessageDatabase& database) {
        std::lock_guard connection(database.impl_->mutex);
        const bool opened = database.impl_->open(current_file());
        current_opened = database.impl_->connection.access();
        return opened;
    });
}

DatabaseAccess MessageDatabase::current_access() {
    MessageDatabase* database = current();
    return database ? database->access() : current_opened.load();
}

DatabaseAccess MessageDatabase::access() {
    std::lock_guard lock(impl_->mutex);
    return impl_->connection.access();
}

bool MessageDatabase::lacks_room() {
    std::lock_guard lock(impl_->mutex);
    return impl_->connection.lacks_room();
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
    StoredMessageReader reader(impl_->connection, ids);
    std::lock_guard lock(impl_->mutex);
    impl_->reading();
    if (!impl_->connection.read([&] { return reader.read(); })) {
        return std::nullopt;
    }
    return reader.take();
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
