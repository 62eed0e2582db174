#include "sms/data/ChatStore.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "framework/foundation/system/Paths.h"
#include "framework/foundation/system/Registry.h"
#include "framework/platform/locale/LocaleInfo.h"
#include "sms/data/ChatCache.h"
#include "sms/data/ChatExport.h"
#include "sms/data/KeyBuckets.h"
#include "sms/data/NumberRules.h"
#include "sms/data/UnreadNotification.h"

namespace {

constexpr const char16_t* kInboxMachineSettings =
    u"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Inbox\\Settings";
// The system's own pop-up for a new text message: its "Options" lose the
// bit that shows it, since the program alerts itself.
constexpr const char16_t* kSmsNotificationKey =
    u"HKEY_CURRENT_USER\\ControlPanel\\Notifications\\{A877D65B-239C-47a7-9304-0D347F580408}";
constexpr uint32_t kSystemPopup = 0x8;
constexpr const char16_t* kContactsProgramKey = u"HKEY_CURRENT_USER\\Software\\Ostrel\\Lumadex";

int milliseconds(double seconds) {
    return static_cast<int>(seconds * 1000);
}

// A set of entry ids: a scan looks up every id of a folder, so the ids are
// hashed rather than compared.
class IdSet {
public:
    void reserve(size_t n) { ids_.reserve(n); }
    void add(ByteBuffer id) { ids_.push_back(std::move(id)); }
    // Call once every id is added, before contains; the ids are hashed only
    // when something is looked up.
    void index() {
        set_.reserve(ids_.size());
        for (const ByteBuffer& id : ids_) {
            set_.insert(view(id));
        }
    }
    bool contains(const ByteBuffer& id) const { return set_.count(view(id)) != 0; }
    const std::vector<ByteBuffer>& ids() const { return ids_; }
    // The ids, in the order added; the set is left empty.
    std::vector<ByteBuffer> take_ids() {
        set_.clear();
        return std::move(ids_);
    }

private:
    static std::string_view view(const ByteBuffer& id) {
        return {reinterpret_cast<const char*>(id.bytes()), static_cast<size_t>(id.length())};
    }

    std::vector<ByteBuffer> ids_;
    std::unordered_set<std::string_view> set_;
};

bool peer_known(const Message& message) {
    const Party& peer = message.peer();
    return !peer.name.empty() || !peer.address.empty();
}

// The first position in list order whose conversation's key matches; end
// when none does. chat_at gives null for a position no longer in the list.
template <typename ChatAt>
size_t first_match(const KeyBuckets& keys, size_t end, WStringView key, const ChatAt& chat_at) {
    if (const std::vector<size_t>* positions = keys.candidates(key)) {
        for (size_t position : *positions) {
            const Chat* chat = chat_at(position);
            if (chat && number_match(chat->key, key)) {
                return position;
            }
        }
    }
    return end;
}

}  // namespace

// The date and time texts of messages read in one update: many messages
// share their day, and the time of day has 1,440 texts, so each text is
// formatted once.
class TimeTexts {
public:
    TimeTexts() {
        // A time picture with date fields in it needs the whole minute.
        whole_minutes_ =
            platform::LocaleInfo::current()->time_format.find_first_of(u"dMy") != WString::npos;
    }

    void fill(Message& message) {
        const int64_t ticks = message.time.ticks();
        if (ticks < 0) {
            message.time_text = message.time.format_time();
            message.date_text = message.time.format_date(true);
            return;
        }
        const int64_t minute = ticks / DateTime::ticks_per_minute;
        message.time_text = text_of(times_, whole_minutes_ ? minute : minute % (24 * 60),
                                    [&] { return message.time.format_time(); });
        message.date_text = text_of(dates_, ticks / DateTime::ticks_per_day,
                                    [&] { return message.time.format_date(true); });
    }

private:
    template <typename Format>
    static const WString& text_of(std::unordered_map<int64_t, WString>& texts, int64_t key,
                                  const Format& format) {
        const auto [at, added] = texts.try_emplace(key);
        if (added) {
            at->second = format();
        }
        return at->second;
    }

    bool whole_minutes_ = false;
    std::unordered_map<int64_t, WString> times_;
    std::unordered_map<int64_t, WString> dates_;
};

// The texts of a message just read from the store; false when it names no
// other party.
bool finish_load(Message& message, TimeTexts& texts) {
    if (!peer_known(message)) {
        return false;
    }
    texts.fill(message);
    return true;
}

// The entry ids of each folder that no conversation holds yet.
struct ChatStore::NewIds {
    std::array<std::vector<ByteBuffer>, kSmsFolderCount> ids;
    size_t total = 0;
    bool erased = false;
};

ChatStore::ChatStore() : sms_(std::make_unique<SmsStore>()), contacts_session_(this) {
    registry_write_dword(kInboxMachineSettings, u"SMSNoSentMsg", 1);
    uint32_t options = 0;
    registry_read_dword(kSmsNotificationKey, u"Options", options);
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
    if (!::load_cache(chats_)) {
        log_stream() << "load_cache failed\n";
        chats_.clear();
        return;
    }
    marks_.load();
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

bool ChatStore::update_chats(bool notify, ProgressListener* progress) {
    log_stream() << "update_chats\n";
    Stopwatch stopwatch;
    pending_message_.reset();
    if (std::any_of(folder_counts_.begin(), folder_counts_.end(),
                    [](int32_t n) { return n < 0; })) {
        auto fresh_logon = std::make_unique<SmsStore>();
        sms_ = std::move(fresh_logon);
    }
    // Ids fetched by an earlier scan may name rows that moved since.
    sms_->start_scan();
    NewIds fresh;
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        scan_folder(folder, notify, fresh);
        if (progress) {
            progress->on_progress(folder * 0.05);
        }
    }
    // Before the new messages are placed: they bring their own counts.
    const bool recounted = unread_from_cache_ && recount_unread();
    unread_from_cache_ = false;
    log_stream() << " scan folders time:" << milliseconds(stopwatch.lap())
                 << " id_pul_size:" << static_cast<int>(fresh.total) << "\n";
    std::vector<Message> read;
    if (fresh.total > 0) {
        read_new(fresh, read, progress);
    }
    if (!read.empty()) {
        log_stream() << " read sms id_pul_size:" << static_cast<int>(fresh.total)
                     << " sms_pul_size:" << static_cast<int>(read.size())
                     << " time:" << milliseconds(stopwatch.lap()) << "\n";
    }
    const bool placed = !read.empty() && place_messages(read, notify, progress);
    if (placed) {
        log_stream() << " fill chat_pul time:" << milliseconds(stopwatch.lap()) << "\n";
    }
    if (!placed && !fresh.erased && !recounted) {
        // A folder scanned whole since the cache was written: the next
        // start need not scan it again.
        if (!(marks_ == saved_marks_)) {
            save_cache();
        }
        return false;
    }
    publish_unread();
    save_cache();
    log_stream() << " modify chats time:" << milliseconds(stopwatch.lap()) << "\n";
    return placed;
}

void ChatStore::scan_folder(int folder, bool notify, NewIds& fresh) {
    const std::optional<int> length = sms_->get_length(folder);
    const auto f = static_cast<size_t>(folder);
    if (!length) {
        // Not the same as empty: the folder's messages stay until it can be read.
        log_stream() << " folders:" << folder << " len unknown\n";
        return;
    }
    if (*length == folder_counts_[f]) {
        return;
    }
    if (folder_counts_[f] < 0 && as_marked(folder, *length)) {
        folder_counts_[f] = *length;
        log_stream() << " folders:" << folder << " len:" << *length << " as cached\n";
        return;
    }
    IdSet current;
    current.reserve(static_cast<size_t>(*length));
    for (int row = 0; row < *length; ++row) {
        ByteBuffer id = sms_->get_id(folder, row);
        if (!id.empty()) {
            current.add(std::move(id));
        }
    }
    folder_counts_[f] = static_cast<int32_t>(current.ids().size());
    // Marks only describe a folder whose every id was read.
    if (current.ids().size() == static_cast<size_t>(*length)) {
        marks_.set_scanned(folder, current.ids());
    } else {
        marks_.forget(folder);
    }
    log_stream() << " folders:" << folder << " len:" << *length
                 << " final len:" << static_cast<int>(current.ids().size()) << "\n";
    IdSet held;
    // The ids are looked at where they lie: only a conversation that loses
    // a message makes its messages.
    std::vector<size_t> gone;
    for (size_t c = chats_.size(); c > 0; --c) {
        Chat& chat = *chats_[c - 1];
        gone.clear();
        size_t m = 0;
        chat.each_entry([&](int32_t entry_folder, const ByteBuffer& id) {
            if (entry_folder == folder) {
                if (held.ids().empty()) {
                    current.index();
                }
                held.add(id);
                if (!current.contains(id)) {
                    gone.push_back(m);
                }
            }
            ++m;
        });
        for (size_t g = gone.size(); g > 0; --g) {
            log_stream() << " erase message from chat " << chat.key << "\n";
            erase_message(chat, gone[g - 1], notify);
            fresh.erased = true;
        }
    }
    // The new ids stay in the folder's own order: the store reads
    // neighbouring rows together, and the placing orders the messages by
    // time and id itself.
    std::vector<ByteBuffer>& added = fresh.ids[f];
    if (held.ids().empty()) {
        added = current.take_ids();
    } else {
        held.index();
        for (ByteBuffer& id : current.take_ids()) {
            if (!held.contains(id)) {
                added.push_back(std::move(id));
            }
        }
    }
    fresh.total += added.size();
}

bool ChatStore::as_marked(int folder, int length) {
    const FolderMarks::Folder& mark = marks_.folder(folder);
    const int newest = std::min(length, FolderMarks::kNewest);
    if (!mark.known() || mark.count != length ||
        mark.newest.size() != static_cast<size_t>(newest)) {
        return false;
    }
    for (int i = 0; i < newest; ++i) {
        const ByteBuffer id = sms_->get_id(folder, length - newest + i);
        if (ByteBuffer::compare(id, mark.newest[static_cast<size_t>(i)]) != 0) {
            return false;
        }
    }
    return true;
}

// Unread messages are few: their ids are looked up, not the flags of every
// message.
bool ChatStore::recount_unread() {
    std::vector<ByteBuffer> ids;
    if (!sms_->unread_ids(kInboxFolder, ids)) {
        return false;
    }
    IdSet unread;
    for (ByteBuffer& id : ids) {
        unread.add(std::move(id));
    }
    unread.index();
    bool changed = false;
    for (const auto& chat : chats_) {
        int32_t count = 0;
        if (!unread.ids().empty()) {
            chat->each_entry([&](int32_t folder, const ByteBuffer& id) {
                count += folder == kInboxFolder && unread.contains(id) ? 1 : 0;
            });
        }
        if (count != chat->unread_count) {
            log_stream() << " unread in chat " << chat->key << ":" << count << "\n";
            chat->unread_count = count;
            changed = true;
        }
    }
    return changed;
}

// Messages are read in runs that share read transactions; the progress of a
// run is told after the run ended, since a listener may draw or wait.
void ChatStore::read_new(const NewIds& fresh, std::vector<Message>& read,
                         ProgressListener* progress) {
    constexpr size_t kRun = 500;
    size_t handled = 0;
    std::vector<bool> done;
    TimeTexts texts;
    read.reserve(read.size() + fresh.total);
    for (int folder = 0; folder < kSmsFolderCount; ++folder) {
        const std::vector<ByteBuffer>& ids = fresh.ids[static_cast<size_t>(folder)];
        Message blank;
        blank.folder = folder;
        for (size_t start = 0; start < ids.size(); start += kRun) {
            // The run is read in place at the end of `read`; what cannot be
            // read is dropped from it.
            const size_t count = std::min(ids.size(), start + kRun) - start;
            const size_t first = read.size();
            for (size_t i = 0; i < count; ++i) {
                // Copies of one blank message share its empty id, where a
                // message made afresh would allocate one to be replaced.
                read.push_back(blank);
                read.back().entry_id = ids[start + i];
            }
            sms_->read_many(folder, std::span(read).subspan(first, count), done);
            size_t kept = first;
            for (size_t i = 0; i < count; ++i, ++handled) {
                Message& message = read[first + i];
                if (!done[i] || !finish_load(message, texts)) {
                    log_stream() << " can't read " << folder << "\n";
                    continue;
                }
                if (kept != first + i) {
                    read[kept] = std::move(message);
                }
                ++kept;
                if (progress) {
                    progress->on_progress(0.2 + 0.6 * static_cast<double>(handled) /
                                                    static_cast<double>(fresh.total));
                }
            }
            read.resize(kept);
            add_copies(read, first);
        }
    }
}

void ChatStore::add_copies(std::vector<Message>& read, size_t first) {
    const size_t end = read.size();
    for (size_t at = first; at < end; ++at) {
        const size_t recipients = read[at].recipients.size();
        if (read[at].folder == kInboxFolder || recipients < 2) {
            continue;
        }
        // Each recipient gets the message in a conversation of its own.
        log_stream() << " recipients:" << static_cast<int>(recipients) << "\n";
        for (size_t r = 1; r < recipients; ++r) {
            Message copy = read[at];
            copy.recipients = {read[at].recipients[r]};
            read.push_back(std::move(copy));
        }
    }
}

bool ChatStore::place_messages(std::vector<Message>& read, bool notify,
                               ProgressListener* progress) {
    // Sorting times and positions, not the messages, spares moving them
    // around and reaching into each for its time.
    std::vector<std::pair<int64_t, size_t>> order(read.size());
    for (size_t i = 0; i < read.size(); ++i) {
        order[i] = {read[i].time.ticks(), i};
    }
    std::stable_sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first
                                  : message_order(read[a.second], read[b.second]) < 0;
    });
    // The conversations as they stood before, by their first position; a
    // touched one is taken out of the list at once, the others keep their
    // order under the touched ones.
    std::vector<const Chat*> before(chats_.size());
    KeyBuckets before_keys;
    for (size_t i = 0; i < before.size(); ++i) {
        before[i] = chats_[i];
        before_keys.add(before[i]->key, i);
    }
    std::vector<char> taken(before.size(), 0);
    std::vector<std::unique_ptr<Chat>> touched;
    KeyBuckets touched_keys;
    const auto touched_at = [&](size_t i) -> const Chat* { return touched[i].get(); };
    const auto before_at = [&](size_t i) { return taken[i] ? nullptr : before[i]; };
    Chat* unread_chat = nullptr;
    size_t unread_index = 0;
    for (size_t p = 0; p < read.size(); ++p) {
        Message& next = read[order[p].second];
        Chat built = Chat::from_message(next);
        if (built.key.empty()) {
            continue;
        }
        size_t target = first_match(touched_keys, touched.size(), built.key, touched_at);
        if (target == touched.size()) {
            const size_t k = first_match(before_keys, before.size(), built.key, before_at);
            if (k < before.size()) {
                const auto gone =
                    std::count(taken.begin(), taken.begin() + static_cast<long>(k), 1);
                const size_t position = k - static_cast<size_t>(gone);
                taken[k] = 1;
                touched.push_back(chats_.take(position));
                if (notify) {
                    send(ChatEvent::kChatRemoved, position, nullptr);
                }
            } else {
                touched.push_back(std::make_unique<Chat>(std::move(built)));
            }
            touched_keys.add(touched.back()->key, target);
        }
        Chat& chat = *touched[target];
        chat.messages().push_back(std::move(next));
        const Message& message = chat.messages().back();
        if (message.folder == kInboxFolder && message.is_unread()) {
            ++chat.unread_count;
            unread_chat = &chat;
            unread_index = chat.messages().size() - 1;
        }
        if (notify) {
            send(ChatEvent::kMessageAppended, chat.messages().size() - 1, &chat);
        }
        if (progress) {
            progress->on_progress(0.8 +
                                  0.2 * static_cast<double>(p) / static_cast<double>(read.size()));
        }
    }
    if (touched.empty()) {
        return false;
    }
    insert_on_top(touched, notify);
    if (alerts_ && unread_chat) {
        pending_message_ = std::make_unique<Message>(unread_chat->messages()[unread_index]);
    }
    return true;
}

void ChatStore::insert_on_top(std::vector<std::unique_ptr<Chat>>& touched, bool notify) {
    std::stable_sort(touched.begin(), touched.end(),
                     [](const auto& a, const auto& b) { return chat_order(*a, *b) < 0; });
    for (size_t i = 0; i < touched.size(); ++i) {
        chats_.insert(i, std::move(touched[i]));
        if (notify) {
            send(ChatEvent::kChatInserted, i, nullptr);
        }
    }
}

void ChatStore::refresh_at_start(ProgressListener* progress) {
    Stopwatch stopwatch;
    update_chats(false, progress);
    log_stream() << "update_chats time:" << milliseconds(stopwatch.lap()) << "\n";
    reload_contacts();
    if (auto* game = dynamic_cast<GameBase*>(PlatformApplication::instance())) {
        game->set_contact_notifier(&contacts_session_);
    }
    log_stream() << "load_contacts time:" << milliseconds(stopwatch.lap()) << "\n";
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
    constexpr size_t kRun = 500;
    std::vector<Message>& messages = chat.messages();
    std::array<std::vector<size_t>, kSmsFolderCount> unread;
    for (size_t i = 0; i < messages.size(); ++i) {
        const Message& message = messages[i];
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
    folder_counts_[static_cast<size_t>(message.folder)] = -1;
    return deleted;
}

void ChatStore::erase_message(Chat& chat, size_t index, bool notify) {
    const Message& message = chat.messages()[index];
    const bool inbox = message.folder == kInboxFolder;
    const bool known = peer_known(message);
    if (inbox && known && message.is_unread() && chat.unread_count > 0) {
        --chat.unread_count;
    }
    chat.messages().erase(chat.messages().begin() + static_cast<std::ptrdiff_t>(index));
    if (inbox && !known) {
        // A message known only from the cache has no flags: the count can at
        // least not exceed the messages left in the Inbox.
        const auto left = std::count_if(chat.messages().begin(), chat.messages().end(),
                                        [](const Message& m) { return m.folder == kInboxFolder; });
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
    const bool all = sms_->mark_inbox_read(ids, done);
    for (size_t i = 0; i < unread.size(); ++i) {
        if (done[i]) {
            unread[i]->flags |= Message::kRead;
        }
    }
    return all;
}

void ChatStore::publish_unread() {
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

// The marks go first and come back last: a cache is never read with marks
// that describe another.
bool ChatStore::save_cache() {
    saved_marks_.forget_all();
    if (!FolderMarks::remove()) {
        return false;
    }
    if (!::save_cache(chats_)) {
        return false;
    }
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
    const WString text = export_text(chats_, [this](Message& m) { return load_message(m); });
    return write_text_file(path, text);
}

bool ChatStore::add_contact(const ContactInfo& contact) {
    const WString name = display_name(contact);
    if (name.empty()) {
        return false;
    }
    for (const ContactField& field : contact.fields) {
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
        if (found == contacts_.size()) {
            // No contact owns the number (any more).
            chat.contact_id = -1;
            contacts_.add_or_replace(ContactRecord::from_chat(chat));
            continue;
        }
        const ContactRecord& record = contacts_.records()[found];
        chat.contact_id = record.contact_id;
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
    sort_contacts(!key.empty());
}

void ChatStore::on_contact_added(ContactsSession& session, const ContactInfo& contact) {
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
