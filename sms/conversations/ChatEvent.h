#pragma once

#include <cstdint>

#include "sms/PellowNamespace.h"

namespace pellow {

class Chat;

// What changed in the conversation store, told to the screens that show it.
struct ChatEvent {
    // A conversation was inserted at index.
    static constexpr int32_t kChatInserted = 1;
    // The conversation at index changed its name or kind text, or its
    // unread count outside the list (a message read from the alert): its
    // row shows anew.
    static constexpr int32_t kChatRenamed = 2;
    // The conversation at index was taken out of the list.
    static constexpr int32_t kChatRemoved = 3;
    // A message was appended to chat at index (chat is not in the list yet).
    static constexpr int32_t kMessageAppended = 4;
    // The message at index of chat was erased.
    static constexpr int32_t kMessageErased = 6;

    int32_t kind = 0;
    int32_t index = 0;
    Chat* chat = nullptr;
};

}  // namespace pellow
