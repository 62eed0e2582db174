/*
 * Finds a message's other party and orders messages: equal entry ids mean the same message, and
 * other messages sort by time. For messages of the same time, the sign of the entry-id comparison
 * breaks the tie.
 */
#include "sms/conversations/Message.h"

namespace pellow {

namespace {

int sign(int64_t value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

}  // namespace

const Party& Message::peer() const {
    static const Party nobody;
    if (!is_incoming()) {
        return recipients.empty() ? nobody : recipients.front();
    }
    return sender;
}

int message_order(const Message& a, const Message& b) {
    const int ids = ByteBuffer::compare(a.entry_id, b.entry_id);
    if (ids == 0) {
        return 0;
    }
    const int times = DateTime::compare(a.time, b.time);
    return times != 0 ? times : sign(ids);
}

}  // namespace pellow
