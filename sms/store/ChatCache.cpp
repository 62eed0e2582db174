#include "sms/store/ChatCache.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/BufferedWriter.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/RecordEncoding.h"
#include "framework/foundation/io/WholeFile.h"
#include "framework/foundation/scheduler/Stopwatch.h"
#include "sms/recipients/NumberRules.h"
#include "sms/store/SealingWriter.h"

namespace pellow {

namespace {

constexpr int kVersion = 1;
// The fewest bytes a message entry takes: folder, id length and one byte of id.
constexpr int kSmallestEntry = 2 + 2 + 1;
constexpr int kWriteBlock = 4096;

bool fail(const char* text) {
    log_stream() << text;
    return false;
}

bool fail(const char* text, int value) {
    log_stream() << text << value << "\n";
    return false;
}

// A 2-byte field of the record encoding: little-endian, signed.
int i16_at(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

// Checks `count` message entries from the reader's position and moves past
// them. The conversation keeps the entries as they are (packed) and makes
// its messages when they are first asked for. A start checks every entry of
// the file, so the bytes are walked in place rather than read value by value.
bool check_entries(MemoryReader& reader, const ByteBuffer& bytes, int count) {
    const uint8_t* data = bytes.bytes();
    const size_t end = reader.size();
    size_t at = reader.tell();
    for (int i = 0; i < count; ++i) {
        const int folder = end - at < 2 ? 0 : i16_at(data + at);
        if (end - at < 2 || folder < kInboxFolder || folder >= kSmsFolderCount) {
            return fail("load_cache9 ", folder);
        }
        const int length = end - at < 4 ? 0 : i16_at(data + at + 2);
        if (length < 1) {
            return fail("load_cache10 ", length);
        }
        at += 4;
        if (end - at < static_cast<size_t>(length)) {
            return fail("load_cache11\n");
        }
        at += static_cast<size_t>(length);
    }
    return reader.seek(static_cast<uint32_t>(at));
}

bool read_chat(MemoryReader& reader, const ByteBuffer& bytes, Chat& chat) {
    if (!read_string(reader, chat.name)) {
        return fail("load_cache4\n");
    }
    if (!read_string(reader, chat.number)) {
        return fail("load_cache5\n");
    }
    split_sender(chat.name, chat.number);
    chat.key = number_key(chat.name, chat.number);
    if (chat.key.empty()) {
        log_stream() << "load_cache6 " << chat.name << " " << chat.number << "\n";
        return false;
    }
    if (!read_int(reader, chat.unread_count, 4)) {
        return fail("load_cache7\n");
    }
    // Any count the rest of the file can hold: a long conversation must not
    // make every start read the whole store again.
    int count = 0;
    const bool counted = read_int(reader, count, 4);
    const int room = static_cast<int>(reader.size() - reader.tell()) / kSmallestEntry;
    if (!counted || count < 1 || count > room) {
        return fail("load_cache8 ", count);
    }
    const int first = static_cast<int>(reader.tell());
    if (!check_entries(reader, bytes, count)) {
        return false;
    }
    chat.set_packed(ByteBuffer::slice(bytes, first, static_cast<int>(reader.tell()) - first),
                    count);
    return true;
}

// The entries of a conversation whose messages were never made go out as
// they came in.
bool write_packed(ByteWriter& writer, const Chat& chat) {
    const ByteBuffer& entries = chat.packed_entries();
    return write_string(writer, chat.name) && write_string(writer, chat.number) &&
           write_int(writer, chat.unread_count, 4) && write_int(writer, chat.packed_count(), 4) &&
           writer.write(entries.bytes(), entries.length()) == entries.length();
}

bool write_chat(ByteWriter& writer, const Chat& chat) {
    if (chat.packed()) {
        return write_packed(writer, chat);
    }
    std::vector<const Message*> stored;
    for (const Message& message : chat.messages()) {
        if (!message.entry_id.empty()) {
            stored.push_back(&message);
        }
    }
    if (stored.empty()) {
        return true;
    }
    if (!write_string(writer, chat.name) || !write_string(writer, chat.number) ||
        !write_int(writer, chat.unread_count, 4) ||
        !write_int(writer, static_cast<int>(stored.size()), 4)) {
        return false;
    }
    for (const Message* message : stored) {
        const int length = message->entry_id.length();
        if (!write_int(writer, message->folder, 2) || !write_int(writer, length, 2) ||
            writer.write(message->entry_id.bytes(), length) != length) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool read_chat_cache(const ByteBuffer& bytes, PtrVector<Chat>& chats) {
    MemoryReader reader(bytes);
    int version = 0;
    if (!read_int(reader, version, 4) || version != kVersion) {
        return fail("load_cache3 ", version);
    }
    while (reader.tell() < reader.size()) {
        auto chat = std::make_unique<Chat>();
        if (!read_chat(reader, bytes, *chat)) {
            return false;
        }
        chats.push_back(std::move(chat));
    }
    return true;
}

bool write_chat_cache(ByteWriter& writer, const PtrVector<Chat>& chats) {
    if (!write_int(writer, kVersion, 4)) {
        return false;
    }
    for (const auto& chat : chats) {
        if (!write_chat(writer, *chat)) {
            return false;
        }
    }
    return true;
}

bool load_cache(PtrVector<Chat>& chats, WStringView path, CacheSeal* seal) {
    Stopwatch stopwatch;
    // A refused file (too large, no regular file) is logged by the reader;
    // it fails the load like a missing one, and the first save replaces it.
    ByteBuffer bytes;
    if (read_whole_file(path, kMaxChatCacheBytes, bytes) != WholeFile::Status::read) {
        return fail("load_cache1\n");
    }
    const size_t before = chats.size();
    if (!read_chat_cache(bytes, chats)) {
        return false;
    }
    if (seal) {
        *seal = CacheSeal::of(bytes.bytes(), static_cast<size_t>(bytes.length()));
    }
    log_stream() << "load_cache success:" << static_cast<int>(chats.size() - before)
                 << " chats time:" << static_cast<int>(stopwatch.elapsed() * 1000) << "\n";
    return true;
}

bool save_cache(const PtrVector<Chat>& chats, WStringView path, CacheSeal* seal) {
    log_stream() << "save_cache:" << static_cast<int>(chats.size()) << " chats\n";
    if (chats.empty()) {
        FileInfo file(path);
        return !file.exists() || file.remove();
    }
    AtomicFileWriter file(path);
    if (!file.is_open()) {
        return fail("save_cache failed\n");
    }
    SealingWriter sealing(file);
    bool written = false;
    {
        BufferedWriter writer(sealing, kWriteBlock);
        written = write_chat_cache(writer, chats) && writer.flush();
    }
    if (!written || !file.commit()) {
        return fail("save_cache failed\n");
    }
    if (seal) {
        *seal = sealing.seal();
    }
    log_stream() << "save_cache success:" << static_cast<int>(chats.size()) << " chats\n";
    return true;
}

}  // namespace pellow
