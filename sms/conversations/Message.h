#pragma once

#include <cstdint>
#include <vector>

#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/time/DateTime.h"
#include "framework/platform/text/WString.h"
#include "sms/PellowNamespace.h"
#include "sms/recipients/Party.h"

namespace pellow {

// The folders of the SMS store, by the index every part of the program uses.
enum SmsFolderIndex : int32_t {
    kInboxFolder = 0,
    kSentItemsFolder = 1,
    kDraftsFolder = 2,
    kOutboxFolder = 3,
    kSmsFolderCount = 4,
};

// One text message as read from the store. Copies share the entry-id bytes.
// A message read back from the cache has only its folder and entry id until
// the store reads the rest.
class Message {
public:
    // Message flags as the store keeps them.
    static constexpr uint32_t kRead = 0x1;
    static constexpr uint32_t kFromMe = 0x20;
    // Report kinds.
    static constexpr int32_t kOrdinary = 0;
    static constexpr int32_t kDeliveryReport = 1;
    static constexpr int32_t kNonDeliveryReport = 2;

    Message() = default;
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    // Moves never throw, so that a vector of messages grows by moving them
    // (an entry id's copy is an increment and cannot fail).
    Message(Message&&) noexcept = default;
    Message& operator=(Message&&) noexcept = default;

    bool is_unread() const { return (flags & kRead) == 0; }
    bool is_incoming() const { return (flags & kFromMe) == 0; }
    // The other party: the first recipient of a message sent from this phone
    // (an empty party when it has none), else the sender.
    const Party& peer() const;

    ByteBuffer entry_id;  // empty: not in the store
    Party sender;
    std::vector<Party> recipients;
    WString text;   // carriage returns removed
    DateTime time;  // local: delivery time, else last modification time
    uint32_t flags = 0;
    int32_t report_kind = kOrdinary;
    int32_t folder = kInboxFolder;
    WString date_text;  // long date of the time, filled when loaded
    WString time_text;  // time of day without seconds, filled when loaded
};

// -1, 0 or 1: 0 for the same entry id; else earlier first; messages of the
// same time by entry id (shorter first, then bytes).
int message_order(const Message& a, const Message& b);

}  // namespace pellow
