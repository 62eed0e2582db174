// Reads arbitrary bytes as Pellow's conversation cache. The reader never
// crashes: it refuses the bytes or reads conversations. Whatever it read
// (also the conversations before a defect) is written again, the same with
// the messages still packed as with them made, and those bytes read back to
// the same conversations and write to the same bytes.

#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "TempDevice.h"
#include "framework/foundation/io/MemoryWriter.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/ChatCache.h"

using namespace pellow;

namespace {

// Everything the cache keeps of the conversations, as bytes.
std::string written(const PtrVector<Chat>& chats) {
    MemoryWriter writer;
    fuzz_check(write_chat_cache(writer, chats), "memory takes every byte");
    return std::string(writer.bytes.begin(), writer.bytes.end());
}

ByteBuffer buffer_of(const std::string& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

void check_chats(const PtrVector<Chat>& chats) {
    for (const auto& chat : chats) {
        fuzz_check(!chat->key.empty(), "every conversation read has a key");
        fuzz_check(chat->key == number_key(chat->name, chat->number), "the key is made again");
        fuzz_check(!chat->messages().empty(), "every conversation read has a message");
        for (const Message& message : chat->messages()) {
            fuzz_check(message.folder >= 0 && message.folder < kSmsFolderCount,
                       "folders are 0 to 3");
            fuzz_check(!message.entry_id.empty(), "every message read has an id");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    TempDevice::root();
    PtrVector<Chat> chats;
    read_chat_cache(ByteBuffer(static_cast<int>(size), data), chats);
    // Written as read (the entries packed), then with the messages made.
    const std::string first = written(chats);
    check_chats(chats);
    fuzz_check(written(chats) == first, "messages made write as their packed entries");
    PtrVector<Chat> again;
    fuzz_check(read_chat_cache(buffer_of(first), again), "what was read and written reads back");
    fuzz_check(again.size() == chats.size(), "as many conversations read back");
    for (size_t i = 0; i < chats.size(); ++i) {
        const Chat& a = *chats[i];
        const Chat& b = *again[i];
        fuzz_check(a.name == b.name && a.number == b.number && a.key == b.key &&
                       a.unread_count == b.unread_count &&
                       a.messages().size() == b.messages().size(),
                   "a conversation reads back equal");
        for (size_t m = 0; m < a.messages().size(); ++m) {
            fuzz_check(
                a.messages()[m].folder == b.messages()[m].folder &&
                    ByteBuffer::compare(a.messages()[m].entry_id, b.messages()[m].entry_id) == 0,
                "a message reads back equal");
        }
    }
    fuzz_check(written(again) == first, "writing what was read back gives the same bytes");
    return 0;
}
