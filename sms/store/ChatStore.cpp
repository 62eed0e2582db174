/*
 * Sets up and tears down the program's SMS data model and keeps its conversations, unread counts,
 * cache file and contacts index in step with the SMS store. The constructor changes the
 * notification registry settings, corrects the store's unread count, then reads the cache and,
 * only when that loads, the folder marks that go with it. Messages read from the cache carry only
 * a folder and an entry id; load_message and load_messages fill them from the store, and
 * finish_load gives them their date and time texts. Deleting a message sets its folder's count to
 * -1 so the next update reads that folder again. The contacts callbacks only act on the store's
 * own session, and each ends by bringing the conversations' names in line with the index.
 */
#include "sms/store/ChatStore.h"

#include <algorithm>
#include <optional>

#include "framework/foundation/app/Application.h"
#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "sms/alert/UnreadNotification.h"
#include "sms/conversations/ChatExport.h"
#include "sms/conversations/TimeTexts.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatCache.h"

namespace pellow {

namespace {

// The constructor sets "SMSNoSentMsg" to 1 here; the destructor deletes it again only when alerts
// are off.
constexpr const char16_t* kInboxMachineSettings =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Inbox\\Settings";
// The system's own pop-up for a new text message: its "Options" lose the
// bit that shows it, since the program alerts itself.
constexpr const char16_t* kSmsNotificationKey =
    u"HKEY_CURRENT_USER\\ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
constexpr uint32_t kSystemPopup = 0x8;
// Its "Sorting" value, when present, becomes name_order_, which display_name passes on when it
// builds a contact's name.
constexpr const char16_t* kContactsProgramKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Lumadex";

}  // namespace

// A message known only from the cache has neither a name nor an address, so this also tells
// whether the message has been read from the store yet.
bool ChatStore::peer_known(const Message& message) {
    const Party& peer = message.peer();
    return !peer.name.empty() || !peer.address.empty();
}

// TimeTexts is passed in so that a run of messages can share one instance.
bool ChatStore::finish_load(Message& message, TimeTexts& texts) {
    if (!peer_known(message)) {
        return false;
    }
    texts.fill(message);
    return true;
}

ChatStore::ChatStore() : sms_(std::make_unique<SmsStore>()), contacts_session_(this) {
    registry_write_dword(kInboxMachineSettings, u"SMSNoSentMsg", 1);
    uint32_t options = 0;
    registry_read_dword(kSmsNotificationKey, u"Options", options);
    // Only that bit is cleared and the other bits are kept: Options 0x9 becomes 0x1. When the read
    // fails, options stays 0 and 0 is written.
    registry_write_dword(kSmsNotificationKey, u"Options", options & ~kSystemPopup);
    WString command = u"\"";
    command += expand_path(u"%app_path%/Pellow.exe");
    command += u"\" message";
    set_app_notification(kNotificationName, command);
    // After the registration: a count corrected upwards starts the program
    // for the message nobody was told of, as any writer's change would.
    sms_->correct_unread_count();
    registry_read_bool(kSettingsKey, u"Alerts", &alerts_);
    uint32_t order = 0;
    if (registry_read_dword(kContactsProgramKey, u"Sorting", order)) {
        name_order_ = static_cast<int32_t>(order);
    }
    CacheSeal cache;
    // The reader may have appended some conversations before it hit a defect, so the list is
    // emptied. The marks are then not loaded and unread_from_cache_ stays false.
    if (!pellow::load_cache(chats_, kChatCachePath, &cache)) {
        log_stream() << "load_cache failed\n";
        chats_.clear();
        return;
    }
    // The marks are loaded against the seal of the cache just read. saved_marks_ records what the
    // file on disk holds.
    marks_.load(cache);
    saved_marks_ = marks_;
    unread_from_cache_ = true;
}

ChatStore::~ChatStore() {
    // The window must not hand messages to a session that is gone.
    if (auto* game = dynamic_cast<GameBase*>(PlatformApplication::instance())) {
        game->set_contact_notifier(nullptr);
    }
    if (!alerts_) {
        stop_app_notification(kNotificationName);
        registry_delete_value(kInboxMachineSettings, u"SMSNoSentMsg");
    }
    pending_message_.reset();
    chats_.clear();
    sms_.reset();
}

void ChatStore::send(int32_t kind, size_t index, Chat* chat) {
    notify(ChatEvent{kind, static_cast<int32_t>(index), chat});
}

bool ChatStore::load_message(Message& message) {
    if (message.entry_id.empty()) {
        return false;
    }
    if (peer_known(message)) {
        return true;
    }
    TimeTexts texts;
    return sms_->read_sms(message.entry_id, message) && finish_load(message, texts);
}

void ChatStore::load_messages(Chat& chat) {
    // Messages are read per folder in runs of at most 500: 1200 unread Inbox entries are read as
    // runs of 500, 500 and 200.
    constexpr size_t kRun = 500;
    std::vector<Message>& messages = chat.messages();
    std::array<std::vector<size_t>, kSmsFolderCount> unread;
    for (size_t i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
        // The range check keeps a bad folder value from indexing past the end of the unread array.
        if (!message.entry_id.empty() && !peer_known(message) && message.folder >= 0 &&
            message.folder < kSmsFolderCount) {
            unread[static_cast<size_t>(message.folder)].push_back(i);
        }
    }
    TimeTexts texts;
    std::vector<Message> run;
    std::vector<bool> done;
    sms_->begin_reads();
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        const std::vector<size_t>& places = unread[static_cast<size_t>(folder)];
        for (size_t start = 0; start < places.size(); start += kRun) {
            const size_t count = std::min(places.size() - start, kRun);
            run.clear();
            for (size_t i = 0; i < count; ++i) {
                // The store reads into copies, so a message whose read fails, or that names no
                // party, keeps its original entry.
                run.push_back(messages[places[start + i]]);
            }
            sms_->read_many(folder, run, done);
            for (size_t i = 0; i < count; ++i) {
                if (done[i] && finish_load(run[i], texts)) {
                    messages[places[start + i]] = std::move(run[i]);
                }
            }
        }
    }
    sms_->end_reads();
}

bool ChatStore::delete_message(const Message& message) {
    if (message.folder < 0 || message.folder >= kSmsFolderCount) {
        return false;
    }
    const bool deleted = sms_->delete_sms(message.folder, message.entry_id);
    // This is set even when the delete fails, so the next update reads the folder again either
    // way.
    folder_counts_[static_cast<size_t>(message.folder)] = -1;
    return deleted;
}

void ChatStore::erase_message(Chat& chat, size_t index, bool notify) {
    const Message& message = chat.messages()[index];
    const bool inbox = message.folder == kInboxFolder;
    const bool known = peer_known(message);
    // Only a message already read from the store has flags. Lowering the count for a cache-only
    // message could count a message that was never unread.
    if (inbox && known && message.is_unread() && chat.unread_count > 0) {
        --chat.unread_count;
    }
    chat.messages().erase(chat.messages().begin() + static_cast<std::ptrdiff_t>(index));
    if (inbox && !known) {
        // A message known only from the cache has no flags: the count can at
        // least not exceed the messages left in the Inbox.
        const auto left = std::count_if(chat.messages().begin(), chat.messages().end(),
                                        [](const Message& m) { return m.folder == kInboxFolder; });
        // With an unread count of 3 and 2 Inbox messages left, the count becomes 2.
        chat.unread_count = std::min(chat.unread_count, static_cast<int32_t>(left));
    }
    if (notify) {
        send(ChatEvent::kMessageErased, index, &chat);
    }
}

// The flags are written in one go: one transaction and one unread count for
// the whole conversation.
bool ChatStore::mark_chat_read(Chat& chat) {
    std::vector<Message*> unread;
    sms_->begin_reads();
    for (Message& message : chat.messages()) {
        if (message.folder == kInboxFolder && load_message(message) && message.is_unread()) {
            unread.push_back(&message);
        }
    }
    sms_->end_reads();
    // The count is cleared before the write and set back only if nothing at all could be written.
    chat.unread_count = 0;
    if (unread.empty()) {
        return true;
    }
    std::vector<ByteBuffer> ids;
    ids.reserve(unread.size());
    for (const Message* message : unread) {
        ids.push_back(message->entry_id);
    }
    std::vector<bool> done;
    // done holds one entry per id, in the same order as unread.
    if (!sms_->mark_inbox_read(ids, done)) {
        // Nothing was written (the disk may be full): the messages stay
        // unread, in the conversation as in the store.
        chat.unread_count = static_cast<int32_t>(unread.size());
        log_stream() << "mark_chat_read failed, unread:" << chat.unread_count << "\n";
        return false;
    }
    for (size_t i = 0; i < unread.size(); ++i) {
        if (done[i]) {
            unread[i]->flags |= Message::kRead;
        }
    }
    // True only when every id was marked. On a partial failure the count stays 0 even though some
    // messages remain unread.
    return std::find(done.begin(), done.end(), false) == done.end();
}

bool ChatStore::mark_message_read(const ByteBuffer& entry_id) {
    if (!sms_->set_sms_read(entry_id, true)) {
        log_stream() << "mark_message_read failed\n";
        return false;
    }
    for (size_t c = 0; c < chats_.size(); ++c) {
        Chat& chat = *chats_[c];
        std::optional<size_t> found;
        size_t m = 0;
        // The entries are walked in place whether or not the conversation's messages have been
        // made yet. m is the entry's position, and only the first match is kept.
        chat.each_entry([&](int32_t folder, const ByteBuffer& id) {
            if (!found && folder == kInboxFolder && ByteBuffer::compare(id, entry_id) == 0) {
                found = m;
            }
            ++m;
        });
        if (!found) {
            continue;
        }
        chat.messages()[*found].flags |= Message::kRead;
        // Counted again from the store: a message known only from the cache
        // does not say whether it was counted.
        if (recount_unread(&chat)) {
            publish_unread();
            save_cache();
            send(ChatEvent::kChatRenamed, c, &chat);
        }
        return true;
    }
    // The store was written, so this is true even when no conversation holds the id.
    return true;
}

void ChatStore::report_unwritten(WStringView change) {
    log_stream() << "unwritten: " << change << "\n";
    // Any other failure stays in the log only; the user hears only of a full disk.
    if (!SmsStore::disk_full()) {
        return;
    }
    if (Application* app = Application::instance()) {
        WString text = u"Cannot ";
        text += change;
        text += u": the disk is full.";
        app->show_message_box(text, u"Pellow");
    }
}

void ChatStore::publish_unread() {
    // The counts are summed as unsigned 32-bit values before the write.
    uint32_t sum = 0;
    for (const auto& chat : chats_) {
        sum += static_cast<uint32_t>(chat->unread_count);
    }
    registry_write_dword(kSettingsKey, u"Unread", sum);
}

size_t ChatStore::find_chat(const PtrVector<Chat>& chats, WStringView key) {
    for (size_t i = 0; i < chats.size(); ++i) {
        if (number_match(chats[i]->key, key)) {
            return i;
        }
    }
    return chats.size();
}

WString ChatStore::display_name(const ContactInfo& contact) const {
    return contact_display_name(contact, name_order_);
}

// The marks go first and come back last, naming the cache just written: a
// cache is never read with marks that describe another.
bool ChatStore::save_cache() {
    // saved_marks_ is cleared before the marks file goes, so it never claims a file that no longer
    // exists. If the file can't be removed, the cache is left unwritten.
    saved_marks_ = FolderMarks();
    if (!FolderMarks::remove()) {
        return false;
    }
    CacheSeal cache;
    if (!pellow::save_cache(chats_, kChatCachePath, &cache)) {
        return false;
    }
    marks_.set_cache(cache);
    // With no conversations the cache file is deleted, so no marks are written to go with it.
    if (!chats_.empty() && marks_.save()) {
        saved_marks_ = marks_;
    }
    return true;
}

bool ChatStore::export_chats(WStringView path) {
    log_stream() << "export_chats:" << static_cast<int>(chats_.size()) << " chats\n";
    if (chats_.empty()) {
        return true;
    }
    // Each message is read from the store as the export reaches it.
    const WString text = export_text(chats_, [this](Message& m) { return load_message(m); });
    return write_text_file(path, text);
}

bool ChatStore::add_contact(const ContactInfo& contact) {
    const WString name = display_name(contact);
    if (name.empty()) {
        return false;
    }
    for (const ContactField& field : contact.fields) {
        // Each phone field becomes its own record, with the same name and contact id. True means
        // only that a display name existed, even when no record was added.
        if (field.kind == ContactFieldKind::PHONE && !last_digits(field.value, 1).empty()) {
            contacts_.add_or_replace(ContactRecord::from_contact(
                name, field.value, kind_text(field.type), static_cast<int32_t>(contact.oid)));
        }
    }
    return true;
}

void ChatStore::update_chat_names() {
    for (size_t i = 0; i < chats_.size(); ++i) {
        Chat& chat = *chats_[i];
        if (chat.key.empty()) {
            continue;
        }
        const size_t found = contacts_.find(chat.key);
        // The conversation's own number stays in the index as a record without a contact.
        if (found == contacts_.size()) {
            // No contact owns the number (any more).
            chat.contact_id = -1;
            contacts_.add_or_replace(ContactRecord::from_chat(chat));
            continue;
        }
        const ContactRecord& record = contacts_.records()[found];
        chat.contact_id = record.contact_id;
        // Listeners are told only when the name or the kind text actually changed.
        if (chat.name != record.name || chat.kind_text != record.kind_text) {
            chat.name = record.name;
            chat.kind_text = record.kind_text;
            send(ChatEvent::kChatRenamed, i, &chat);
        }
    }
}

void ChatStore::reload_contacts() {
    contacts_.clear();
    std::vector<ContactInfo> all;
    // When loading fails, the index keeps only the records update_chat_names adds for the
    // conversations.
    if (contacts_session_.load_all(all)) {
        for (const ContactInfo& contact : all) {
            add_contact(contact);
        }
    }
    update_chat_names();
}

void ChatStore::set_current_key(WStringView key) {
    current_key_ = WString(key);
    contacts_.flag_matching(key);
    // The sort is filtered only when a key is set.
    sort_contacts(!key.empty());
}

void ChatStore::on_contact_added(ContactsSession& session, const ContactInfo& contact) {
    // Events from any other session are ignored.
    if (&session != &contacts_session_) {
        return;
    }
    log_stream() << "on_contact_added for id:" << static_cast<int>(contact.oid) << "\n";
    if (add_contact(contact)) {
        update_chat_names();
    }
}

void ChatStore::on_contact_changed(ContactsSession& session, uint32_t oid) {
    if (&session != &contacts_session_) {
        return;
    }
    // The contact's old records are erased before it is read again, so numbers it no longer has
    // don't linger in the index.
    contacts_.erase_contact(static_cast<int32_t>(oid));
    ContactInfo contact;
    contact.oid = oid;
    contacts_session_.load_contact(contact);
    log_stream() << "on_contact_changed for id:" << static_cast<int>(oid) << "\n";
    if (add_contact(contact)) {
        update_chat_names();
    }
}

void ChatStore::on_contact_removed(ContactsSession& session, uint32_t oid) {
    if (&session != &contacts_session_) {
        return;
    }
    log_stream() << "on_contact_removed for id:" << static_cast<int>(oid) << "\n";
    contacts_.erase_contact(static_cast<int32_t>(oid));
    update_chat_names();
}

}  // namespace pellow
