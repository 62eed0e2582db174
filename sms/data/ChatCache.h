#pragma once

#include "framework/foundation/core/PtrVector.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"
#include "sms/data/Chat.h"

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

// Appends the conversations the bytes hold to `chats`. False at the first
// defect, which is logged ("load_cache3 " to "load_cache11"); the
// conversations appended before it stay.
bool read_chat_cache(const ByteBuffer& bytes, PtrVector<Chat>& chats);
// Writes the file's bytes for the conversations: those without a message in
// the store (no entry id) are left out, and so are such messages. False when
// the writer did not take every byte.
bool write_chat_cache(ByteWriter& writer, const PtrVector<Chat>& chats);

// Reads the file into `chats` (see read_chat_cache), logging how long it took.
bool load_cache(PtrVector<Chat>& chats, WStringView path = kChatCachePath);
// Replaces the file with the conversations, whole or not at all, so that a
// failed write leaves the previous file; no conversations delete the file.
// True when the file is as the conversations say.
bool save_cache(const PtrVector<Chat>& chats, WStringView path = kChatCachePath);
