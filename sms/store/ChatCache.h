#pragma once

#include <cstddef>

#include "framework/foundation/core/PtrVector.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/conversations/Chat.h"
#include "sms/store/CacheSeal.h"

namespace pellow {

// The grouping of messages into conversations, kept between runs so that a
// start need not read every message of the store. It holds, per
// conversation in list order, the name, number, unread count and the
// (folder, entry id) of each message, oldest first; never message texts.
//
// Layout, in the record encoding (integers little-endian):
//
//     version       4 bytes, 1
//     then until the end of the file, one conversation after another:
//         name      wide string
//         number    wide string
//         unread    4 bytes
//         count     4 bytes, at least 1
//         count times: folder (2 bytes, 0..3), id length (2 bytes, at
//                      least 1), the id's bytes
//
// A conversation's key is not stored: it is made again from the name and
// number. Any defect fails the whole load, and the conversations are then
// read from the store again.

constexpr const char16_t* kChatCachePath = u"%app_path%/cache";

// The largest cache read. A cache describes the SMS folders: 16 bytes a
// message (folder, id length and the store's 12-byte entry id) and, a
// conversation, 8 bytes and its name and number (with a contact's longest
// name some 300 bytes). A phone's folders hold some thousands of messages;
// 64 MiB holds two million of them in 100,000 conversations (32 MB and
// 31 MB), so a larger file is no cache of Pellow's.
//
// A refused cache fails the load as a missing one does: the conversations
// are read from the store, and the first save replaces the file whole.
// Unlike the home screen's page file, which is kept when it was not read,
// the cache holds nothing of its own: everything in it comes from the
// store, so writing the rebuilt conversations over it loses nothing and
// makes the next start fast again, while keeping it would make every start
// read the whole store. What is never written is anything read from a
// refused file.
inline constexpr size_t kMaxChatCacheBytes = 64 * 1024 * 1024;

// Appends the conversations the bytes hold to `chats`. False at the first
// defect, which is logged ("load_cache3 " to "load_cache11"); the
// conversations appended before it stay. The messages' entry ids are views
// of `bytes`, which they keep.
bool read_chat_cache(const ByteBuffer& bytes, PtrVector<Chat>& chats);
// Writes the file's bytes for the conversations: those without a message in
// the store (no entry id) are left out, and so are such messages. False when
// the writer did not take every byte.
bool write_chat_cache(ByteWriter& writer, const PtrVector<Chat>& chats);

// Reads the file into `chats` (see read_chat_cache), logging how long it
// took; when it loads, `seal` (when given) is set to the file's seal.
bool load_cache(PtrVector<Chat>& chats, WStringView path = kChatCachePath,
                CacheSeal* seal = nullptr);
// Replaces the file with the conversations, whole or not at all, so that a
// failed write leaves the previous file; no conversations delete the file.
// True when the file is as the conversations say; `seal` (when given) is
// then set to the seal of the file written (untouched when it was deleted).
bool save_cache(const PtrVector<Chat>& chats, WStringView path = kChatCachePath,
                CacheSeal* seal = nullptr);

}  // namespace pellow
