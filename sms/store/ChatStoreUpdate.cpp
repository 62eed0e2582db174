#include "sms/store/ChatStore.h"

#include <algorithm>

#include "framework/foundation/app/GameBase.h"
#include "framework/foundation/core/Log.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "sms/conversations/TimeTexts.h"
#include "sms/recipients/KeyBuckets.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/IdSet.h"

namespace pellow {

namespace {

int milliseconds(double seconds) {
    return static_cast<int>(seconds * 1000);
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

// The entry ids of each folder that no conversation holds yet.
struct ChatStore::NewIds {
    std::array<std::vector<ByteBuffer>, kSmsFolderCount> ids;
    size_t total = 0;
    bool erased = false;
};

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
bool ChatStore::recount_unread(Chat* only) {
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
    for (const auto& held : chats_) {
        Chat& chat = *held;
        if (only && &chat != only) {
            continue;
        }
        int32_t count = 0;
        if (!unread.ids().empty()) {
            chat.each_entry([&](int32_t folder, const ByteBuffer& id) {
                count += folder == kInboxFolder && unread.contains(id) ? 1 : 0;
            });
        }
        if (count != chat.unread_count) {
            log_stream() << " unread in chat " << chat.key << ":" << count << "\n";
            chat.unread_count = count;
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

}  // namespace pellow
