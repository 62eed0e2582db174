#include "sms/store/SmsStore.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/RowSetGuard.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Strings.h"
#include "framework/platform/message_db/MessageDatabase.h"

namespace pellow {

namespace {

// The store's entry-id properties of the holders' folders, by holder.
constexpr uint32_t kFolderProperties[] = {mapi::kInboxEntryId, mapi::kSentItemsEntryId,
                                          mapi::kDraftsEntryId, mapi::kOutboxEntryId,
                                          mapi::kSubtreeEntryId};

constexpr const char16_t* kInboxSettings =
    u"HKEY_CURRENT_USER\\SOFTWARE\\Microsoft\\Inbox\\Settings";
constexpr uint32_t kStatusSubmitted = 0x40000;
constexpr uint32_t kUnsent = 0x8;

struct Hex {
    char text[11];
};

// Tags and result codes go to the log in hex, as the messaging documents
// write them.
Hex hex(uint32_t value) {
    Hex out;
    std::snprintf(out.text, sizeof out.text, "0x%08X", value);
    return out;
}

EntryId entry_id_of(const ByteBuffer& bytes) {
    return EntryId(bytes.bytes(), static_cast<size_t>(bytes.length()));
}

// The properties a read of a message uses, fetched from the store at once.
const std::vector<uint32_t> kReadTags = {mapi::kMessageFlags,        mapi::kSubject,
                                         mapi::kMessageDeliveryTime, mapi::kLastModificationTime,
                                         mapi::kSenderName,          mapi::kSenderEmailAddress,
                                         mapi::kMessageClass};
const std::vector<uint32_t> kFlagTags = {mapi::kMessageFlags};

// Properties of one message as one read returned them.
// Each text is read from it once, so a text may be taken out.
struct Fetched {
    const std::vector<uint32_t>& tags;
    PropArray* values = nullptr;
    HResult result = mapi::kOk;
};

// One property of the message: kOk with its value, or why it is missing.
HResult get_one(const Fetched& fetched, uint32_t tag, PropValue*& out) {
    const HResult result = fetched.result;
    const auto at = std::find(fetched.tags.begin(), fetched.tags.end(), tag);
    const auto index = static_cast<size_t>(at - fetched.tags.begin());
    if (failed(result) || !fetched.values || index >= fetched.values->values.size()) {
        return failed(result) ? result : mapi::kNotFound;
    }
    PropValue& value = fetched.values->values[index];
    if (value.tag != tag) {
        const uint32_t* code = std::get_if<uint32_t>(&value.value);
        return code ? *code : mapi::kNotFound;
    }
    out = &value;
    return mapi::kOk;
}

// A text of the message without its carriage returns; it is read once, so
// it is taken, not copied.
void take_text(WString& text, WString& out) {
    if (text.find(u'\r') == WString::npos) {
        out = std::move(text);
    } else {
        out = remove_chars(text, u"\r");
    }
}

void log_missing_text(uint32_t tag) {
    log_stream() << "error in get_text_tag " << hex(tag).text << "\n";
}

void log_missing_time(uint32_t tag) {
    log_stream() << "error in get_time_tag " << hex(tag).text << "\n";
}

void log_missing_flags(HResult result) {
    log_stream() << "error PR_MESSAGE_FLAGS, code" << hex(result).text << "\n";
}

// The time in the device's local time, by its current distance from UTC
// (`bias`, in minutes).
DateTime local_time(int64_t utc_ticks, int bias) {
    return DateTime(utc_ticks - bias * DateTime::ticks_per_minute);
}

bool get_flags(const Fetched& message, uint32_t& out) {
    PropValue* value = nullptr;
    const HResult result = get_one(message, mapi::kMessageFlags, value);
    if (failed(result) || !value->long_value(mapi::kMessageFlags)) {
        log_missing_flags(result);
        return false;
    }
    out = *value->long_value(mapi::kMessageFlags);
    return true;
}

// What a message holds, wherever it was read from: null for what it lacks.
// Its texts are read once, so they may be taken out.
struct Fields {
    const uint32_t* flags = nullptr;
    // Why the flags are missing, for the log.
    HResult flags_result = mapi::kOk;
    WString* subject = nullptr;
    const int64_t* delivery_time = nullptr;
    const int64_t* modification_time = nullptr;
    WString* sender_name = nullptr;
    WString* sender_address = nullptr;
    const WString* message_class = nullptr;
};

// One property of the fetched ones when it is there with its own type.
PropValue* present(const Fetched& fetched, uint32_t tag) {
    PropValue* value = nullptr;
    return failed(get_one(fetched, tag, value)) ? nullptr : value;
}

WString* text_of(const Fetched& fetched, uint32_t tag) {
    PropValue* value = present(fetched, tag);
    return value && value->text_value(tag) ? &std::get<WString>(value->value) : nullptr;
}

const int64_t* time_of(const Fetched& fetched, uint32_t tag) {
    const PropValue* value = present(fetched, tag);
    return value ? value->time_value(tag) : nullptr;
}

Fields fields_of(const Fetched& props) {
    Fields fields;
    PropValue* flags = nullptr;
    fields.flags_result = get_one(props, mapi::kMessageFlags, flags);
    fields.flags = failed(fields.flags_result) ? nullptr : flags->long_value(mapi::kMessageFlags);
    fields.subject = text_of(props, mapi::kSubject);
    fields.delivery_time = time_of(props, mapi::kMessageDeliveryTime);
    fields.modification_time = time_of(props, mapi::kLastModificationTime);
    fields.sender_name = text_of(props, mapi::kSenderName);
    fields.sender_address = text_of(props, mapi::kSenderEmailAddress);
    fields.message_class = text_of(props, mapi::kMessageClass);
    return fields;
}

template <typename T>
T* held(std::optional<T>& field) {
    return field ? &*field : nullptr;
}

Fields fields_of(platform::MessageRow& row) {
    Fields fields;
    fields.flags = &row.flags;
    fields.subject = &row.subject;
    fields.delivery_time = held(row.delivery_time);
    fields.modification_time = &row.modification_time;
    fields.sender_name = held(row.sender_name);
    fields.sender_address = held(row.sender_address);
    fields.message_class = &row.message_class;
    return fields;
}

// A recipient row's party; false for a row with neither a name nor an
// address, which ends the list.
bool party_of(std::span<const PropValue> row, Party& out) {
    const WString* name = nullptr;
    const WString* address = nullptr;
    for (const PropValue& value : row) {
        name = name ? name : value.text_value(mapi::kDisplayName);
        address = address ? address : value.text_value(mapi::kEmailAddress);
    }
    if (!name && !address) {
        return false;
    }
    out = {name ? *name : WString(), address ? *address : WString()};
    return true;
}

// The recipients in table order, up to the first row with neither a name nor
// an address.
bool get_recipients(MapiMessage& message, std::vector<Party>& out) {
    std::unique_ptr<MapiTable> table;
    if (failed(message.get_recipient_table(0, table))) {
        log_stream() << "Unable to GetRecipientTable\n";
        return false;
    }
    out.clear();
    Party party;
    for (;;) {
        RowSetGuard rows;
        if (failed(table->query_rows(1, 0, rows.out())) || rows->empty() ||
            !party_of(rows->front(), party)) {
            return true;
        }
        out.push_back(std::move(party));
    }
}

// The recipients as the database holds them, with the same end.
void recipients_of(std::vector<platform::RecipientRow>& rows, std::vector<Party>& out) {
    out.clear();
    for (platform::RecipientRow& row : rows) {
        if (!row.name && !row.address) {
            return;
        }
        out.push_back({row.name ? std::move(*row.name) : WString(),
                       row.address ? std::move(*row.address) : WString()});
    }
}

// The report kind a message class names; `kind` for an ordinary message.
int32_t report_kind_of_class(const WString& name, int32_t kind) {
    if (name == u"REPORT.IPM.SMStext.DR") {
        return Message::kDeliveryReport;
    }
    if (name == u"REPORT.IPM.SMStext.NDR") {
        return Message::kNonDeliveryReport;
    }
    return kind;
}

// A text of the message; missing, it fails the read and is logged.
bool take_field(WString* text, uint32_t tag, WString& out) {
    if (!text) {
        log_missing_text(tag);
        return false;
    }
    take_text(*text, out);
    return true;
}

// The delivery time, or the last change's when the message has none.
bool read_time(const Fields& fields, int bias, DateTime& out) {
    if (fields.delivery_time) {
        out = local_time(*fields.delivery_time, bias);
        return true;
    }
    log_missing_time(mapi::kMessageDeliveryTime);
    if (!fields.modification_time) {
        log_missing_time(mapi::kLastModificationTime);
        return false;
    }
    out = local_time(*fields.modification_time, bias);
    return true;
}

// The message's fields, with a log line for the first it lacks; recipients
// only for one sent from this phone. `bias` is the time zone's current one,
// looked up once for many messages.
bool fill_message(const Fields& fields, int bias,
                  const std::function<bool(std::vector<Party>&)>& recipients, Message& message) {
    if (!fields.flags) {
        log_missing_flags(fields.flags_result);
        return false;
    }
    message.flags = *fields.flags;
    if (!take_field(fields.subject, mapi::kSubject, message.text) ||
        !read_time(fields, bias, message.time)) {
        return false;
    }
    if (!message.is_incoming()) {
        if (!recipients(message.recipients)) {
            return false;
        }
    } else if (!take_field(fields.sender_name, mapi::kSenderName, message.sender.name) ||
               !take_field(fields.sender_address, mapi::kSenderEmailAddress,
                           message.sender.address)) {
        return false;
    }
    if (fields.message_class) {
        message.report_kind = report_kind_of_class(*fields.message_class, message.report_kind);
    }
    return true;
}

PropRow recipient_row(const Party& recipient) {
    return {PropValue::of_long(mapi::kRecipientType, mapi::kRecipientTo),
            PropValue::of_text(mapi::kAddressType, u"SMS"),
            PropValue::of_text(mapi::kDisplayName, recipient.name),
            PropValue::of_text(mapi::kEmailAddress, recipient.address)};
}

// Marks a new message as Unicode text; the message is sent anyway when the
// store does not know the property.
void flag_unicode(MapiMessage& message) {
    std::vector<uint32_t> tags;
    message.get_ids_from_names({{mapi::kSmsPropSet, u"SMS:Unicode"}}, mapi::kGetIdsCreate, tags);
    if (tags.empty() || mapi::prop_type(tags[0]) == mapi::kTypeError) {
        return;
    }
    const uint32_t tag = mapi::prop_tag(mapi::kTypeBoolean, mapi::prop_id(tags[0]));
    message.set_props({PropValue::of_bool(tag, true)});
}

}  // namespace

SmsStore::SmsStore() {
    MapiStore* store = logon_.store();
    if (!store) {
        return;
    }
    for (int i = 0; i < kHolders; ++i) {
        holders_[static_cast<size_t>(i)].open(*store, kFolderProperties[i]);
    }
}

SmsStore::~SmsStore() = default;

SmsFolderHolder* SmsStore::holder(int folder) {
    return folder >= 0 && folder < kSmsFolderCount ? &holders_[static_cast<size_t>(folder)]
                                                   : nullptr;
}

std::optional<int> SmsStore::get_length(int folder) {
    SmsFolderHolder* held = holder(folder);
    return held ? held->length() : std::nullopt;
}

ByteBuffer SmsStore::get_id(int folder, int index) {
    SmsFolderHolder* held = holder(folder);
    return held ? held->id(index) : ByteBuffer();
}

void SmsStore::start_scan() {
    for (SmsFolderHolder& held : holders_) {
        held.forget_window();
    }
}

std::unique_ptr<MapiMessage> SmsStore::open_message(const ByteBuffer& entry_id) {
    std::unique_ptr<MapiMessage> message;
    MapiStore* store = logon_.store();
    if (!store || failed(store->open_entry(entry_id_of(entry_id), message))) {
        log_stream() << "Unable to open the message\n";
        return nullptr;
    }
    return message;
}

bool SmsStore::read_sms(const ByteBuffer& entry_id, Message& message) {
    std::unique_ptr<MapiMessage> stored = open_message(entry_id);
    if (!stored) {
        log_stream() << "No message in read_sms\n";
        return false;
    }
    message.entry_id = entry_id;
    MapiBufferGuard values;
    const HResult result = stored->get_props(kReadTags, values.out());
    return fill_message(
        fields_of(Fetched{kReadTags, values.get(), result}), time_zone_bias(),
        [&](std::vector<Party>& out) { return get_recipients(*stored, out); }, message);
}

void SmsStore::read_many(int folder, std::span<Message> messages, std::vector<bool>& read) {
    read.assign(messages.size(), false);
    SmsFolderHolder* held = holder(folder);
    std::vector<EntryId> ids;
    ids.reserve(messages.size());
    for (const Message& message : messages) {
        ids.push_back(entry_id_of(message.entry_id));
    }
    std::vector<std::optional<platform::StoredMessage>> found;
    if (!held || !held->folder() || failed(held->folder()->read_stored(ids, found))) {
        log_stream() << "Unable to open the message\n";
        return;
    }
    const int bias = time_zone_bias();
    for (size_t i = 0; i < messages.size(); ++i) {
        if (!found[i]) {
            log_stream() << "Unable to open the message\n"
                         << "No message in read_sms\n";
            continue;
        }
        platform::StoredMessage& stored = *found[i];
        read[i] = fill_message(
            fields_of(stored.row), bias,
            [&](std::vector<Party>& out) {
                recipients_of(stored.recipients, out);
                return true;
            },
            messages[i]);
    }
}

bool SmsStore::unread_ids(int folder, std::vector<ByteBuffer>& out) {
    out.clear();
    SmsFolderHolder* held = holder(folder);
    std::vector<EntryId> ids;
    if (!held || !held->folder() || failed(held->folder()->unread_ids(ids))) {
        log_stream() << "Unable to read the unread messages\n";
        return false;
    }
    out.reserve(ids.size());
    for (const EntryId& id : ids) {
        out.emplace_back(static_cast<int>(id.size()), id.data());
    }
    return true;
}

bool SmsStore::set_sms_read(const ByteBuffer& entry_id, bool read) {
    std::unique_ptr<MapiMessage> stored = open_message(entry_id);
    if (!stored) {
        log_stream() << "No message in set_sms_read\n";
        return false;
    }
    uint32_t flags = 0;
    MapiBufferGuard values;
    const HResult fetched = stored->get_props(kFlagTags, values.out());
    if (!get_flags({kFlagTags, values.get(), fetched}, flags)) {
        return false;
    }
    if (((flags & Message::kRead) != 0) == read) {
        return true;
    }
    const HResult result =
        stored->set_props({PropValue::of_long(mapi::kMessageFlags, flags ^ Message::kRead)});
    if (failed(result)) {
        log_stream() << "Unable to set read, code:" << hex(result).text << "\n";
        return false;
    }
    return true;
}

bool SmsStore::mark_inbox_read(const std::vector<ByteBuffer>& entry_ids, std::vector<bool>& done) {
    done.assign(entry_ids.size(), false);
    MapiFolder* inbox = holders_[kInboxFolder].folder();
    if (!inbox) {
        log_stream() << "No message in set_sms_read\n";
        return false;
    }
    std::vector<EntryId> ids;
    ids.reserve(entry_ids.size());
    for (const ByteBuffer& entry_id : entry_ids) {
        ids.push_back(entry_id_of(entry_id));
    }
    const HResult result = inbox->set_read_flags(ids, 0, done);
    if (failed(result) || result == mapi::kPartialCompletion) {
        log_stream() << "Unable to set read, code:" << hex(result).text << "\n";
    }
    return !failed(result);
}

void SmsStore::begin_reads() {
    if (MapiStore* store = logon_.store()) {
        store->begin_reads();
    }
}

void SmsStore::end_reads() {
    if (MapiStore* store = logon_.store()) {
        store->end_reads();
    }
}

bool SmsStore::delete_sms(int folder, const ByteBuffer& entry_id) {
    SmsFolderHolder* held = holder(folder);
    if (!held || !held->folder() ||
        failed(held->folder()->delete_messages({entry_id_of(entry_id)}, 0))) {
        log_stream() << "DeleteMessages failed\n";
        return false;
    }
    return true;
}

std::optional<std::filesystem::path> SmsStore::unreadable_file() {
    if (platform::MessageDatabase::current()) {
        return std::nullopt;
    }
    return platform::MessageDatabase::current_file();
}

bool SmsStore::disk_full() {
    platform::MessageDatabase* database = platform::MessageDatabase::current();
    return database
               ? database->lacks_room()
               : platform::MessageDatabase::current_access() == platform::DatabaseAccess::disk_full;
}

void SmsStore::correct_unread_count() {
    if (platform::MessageDatabase* database = platform::MessageDatabase::current()) {
        database->publish_unread_count();
    }
}

bool SmsStore::send(const std::vector<Party>& recipients, WStringView text) {
    MapiFolder* outbox = holders_[kOutboxFolder].folder();
    std::unique_ptr<MapiMessage> message;
    if (!outbox || failed(outbox->create_message(message))) {
        log_stream() << "CreateMessage failed\n";
        return false;
    }
    // A message made but not submitted (a full disk took the room for its
    // text) is taken out of the Outbox again where it can be: the text stays
    // in the entry, and no blank message is left behind.
    const auto abandon = [&](const char* failure) {
        log_stream() << failure;
        if (failed(outbox->delete_messages({message->entry_id()}, 0))) {
            log_stream() << "DeleteMessages failed\n";
        }
        return false;
    };
    flag_unicode(*message);
    std::vector<PropRow> rows;
    for (const Party& recipient : recipients) {
        rows.push_back(recipient_row(recipient));
    }
    if (failed(message->modify_recipients(mapi::kModifyRecipientsAdd, rows))) {
        return abandon("ModifyRecipients failed\n");
    }
    uint32_t report = 0;
    registry_read_dword(kInboxSettings, u"SMSDeliveryNotify", report);
    log_stream() << "delivery_notification:" << static_cast<int>(report) << "\n";
    if (failed(message->set_props(
            {PropValue::of_text(mapi::kSubject, WString(text)),
             PropValue::of_long(mapi::kMessageStatus, kStatusSubmitted),
             PropValue::of_long(mapi::kMessageFlags, Message::kFromMe | kUnsent),
             PropValue::of_bool(mapi::kDeliveryReportRequested, report != 0)}))) {
        return abandon("SetProps failed\n");
    }
    if (failed(message->submit_message(0))) {
        return abandon("SubmitMessage failed\n");
    }
    return true;
}

}  // namespace pellow
