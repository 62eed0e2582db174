#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"

#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Message.h"
#include "sms/recipients/ContactRecord.h"

namespace pellow {

// One conversation with one other party, its messages oldest first.
class Chat {
public:
    // The conversation a message belongs to, with no messages yet. A
    // (non-)delivery report belongs to the number written in its text; any
    // other message (or a report without a number) to its peer. The key is
    // empty for a sent message without recipients.
    static Chat from_message(const Message& message);
    // The conversation of a number of the contacts index, with no messages.
    static Chat from_contact(const ContactRecord& record);

    // The name, or the number when there is no name.
    const WString& title() const { return name.empty() ? number : name; }
    // The last message; a blank message (Inbox, nothing read) when there is none.
    const Message& newest_message() const;

    // The messages, oldest first. A conversation read from the cache keeps
    // its messages' folders and entry ids packed as the cache has them, and
    // makes its messages when they are first asked for: a start shows the
    // conversations of a hundred thousand messages without making them.
    std::vector<Message>& messages() {
        unpack();
        return messages_;
    }
    const std::vector<Message>& messages() const {
        unpack();
        return messages_;
    }
    // Takes `count` message entries as the cache lays them out (folder in 2
    // bytes, id length in 2 bytes, the id), checked by the caller, in place
    // of the messages.
    void set_packed(const ByteBuffer& entries, int count);
    // Whether the messages are still the packed entries (then `packed` is
    // them), which the cache writes again as they are.
    bool packed() const { return packed_count_ > 0; }
    // Only while packed.
    const ByteBuffer& packed_entries() const { return *packed_; }
    int packed_count() const { return packed_count_; }
    // Calls visit(folder, entry id) for every message, oldest first, without
    // making the messages of packed entries.
    template <typename Visit>
    void each_entry(Visit&& visit) const {
        if (!packed()) {
            for (const Message& message : messages_) {
                visit(message.folder, message.entry_id);
            }
            return;
        }
        const uint8_t* bytes = packed_->bytes();
        int at = 0;
        for (int i = 0; i < packed_count_; ++i) {
            const int length = bytes[at + 2] | bytes[at + 3] << 8;
            visit(static_cast<int32_t>(bytes[at]), ByteBuffer::slice(*packed_, at + 4, length));
            at += 4 + length;
        }
    }

    WString name;
    WString number;
    WString kind_text;
    WString key;
    int32_t contact_id = -1;
    int32_t unread_count = 0;
    WString unsent_text;  // what was left typed in the conversation's entry

private:
    void unpack() const;

    mutable std::vector<Message> messages_;
    // Set only for a conversation read from the cache: a buffer made by
    // default would cost two allocations, and the update makes a
    // conversation for every message it reads.
    mutable std::optional<ByteBuffer> packed_;
    mutable int packed_count_ = 0;
};

// -1, 0 or 1, the order of the conversation list: 0 for matching keys; else
// the newer newest message first; else by key, the greater first.
int chat_order(const Chat& a, const Chat& b);

}  // namespace pellow
