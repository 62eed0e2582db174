#include "sms/conversations/Chat.h"

#include "sms/recipients/NumberRules.h"

namespace pellow {

Chat Chat::from_message(const Message& message) {
    Chat chat;
    if (message.report_kind > Message::kOrdinary) {
        WString number = find_number_in_text(message.text);
        if (!number.empty()) {
            chat.key = last_digits(number, 10);
            chat.number = std::move(number);
            return chat;
        }
    }
    const Party& peer = message.peer();
    chat.name = peer.name;
    chat.number = peer.address;
    split_sender(chat.name, chat.number);
    chat.key = number_key(chat.name, chat.number);
    return chat;
}

Chat Chat::from_contact(const ContactRecord& record) {
    Chat chat;
    chat.name = record.name;
    chat.number = record.number;
    chat.kind_text = record.kind_text;
    chat.key = record.key;
    chat.contact_id = record.contact_id;
    return chat;
}

const Message& Chat::newest_message() const {
    static const Message blank;
    const std::vector<Message>& all = messages();
    return all.empty() ? blank : all.back();
}

void Chat::set_packed(const ByteBuffer& entries, int count) {
    messages_.clear();
    packed_ = entries;
    packed_count_ = count;
}

// The messages are copies of one blank message, sharing its empty id, with
// ids that are views of the packed entries: a conversation allocates its
// vector, not a block a message.
void Chat::unpack() const {
    if (packed_count_ == 0) {
        return;
    }
    const Message blank;
    messages_.reserve(static_cast<size_t>(packed_count_));
    each_entry([&](int32_t folder, const ByteBuffer& id) {
        messages_.push_back(blank);
        messages_.back().folder = folder;
        messages_.back().entry_id = id;
    });
    packed_count_ = 0;
    packed_.reset();
}

int chat_order(const Chat& a, const Chat& b) {
    if (number_match(a.key, b.key)) {
        return 0;
    }
    const int newest = message_order(a.newest_message(), b.newest_message());
    if (newest != 0) {
        return -newest;
    }
    const int keys = a.key.compare(b.key);
    return keys < 0 ? 1 : keys > 0 ? -1 : 0;
}

}  // namespace pellow
