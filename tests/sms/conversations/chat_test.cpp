/*
 * Checks the message and conversation model: which party a message belongs to, the order of
 * messages and of conversations, and how a conversation's name, number and key come from a message
 * or a contact record. Small builders make messages with only the fields a case needs.
 */
#include <gtest/gtest.h>

#include <string>

#include "sms/conversations/Chat.h"

namespace pellow {

namespace {

ByteBuffer id_of(const std::string& bytes) {
    return ByteBuffer(static_cast<int>(bytes.size()), bytes.data());
}

Message incoming(const WString& name, const WString& address, const WString& text = u"") {
    Message message;
    message.sender = {name, address};
    message.text = text;
    return message;
}

Message sent(std::vector<Party> recipients) {
    Message message;
    message.flags = Message::kFromMe | Message::kRead;
    message.recipients = std::move(recipients);
    message.folder = kSentItemsFolder;
    return message;
}

// Sets only the time and the entry id, the two fields message_order compares.
Message at(int64_t ticks, const std::string& id) {
    Message message;
    message.time = DateTime(ticks);
    message.entry_id = id_of(id);
    return message;
}

TEST(Message, PeerIsTheSenderOrTheFirstRecipient) {
    EXPECT_EQ(incoming(u"Amy", u"+15550101").peer(), (Party{u"Amy", u"+15550101"}));
    EXPECT_EQ(sent({{u"Bob", u"1"}, {u"Cy", u"2"}}).peer(), (Party{u"Bob", u"1"}));
    EXPECT_EQ(sent({}).peer(), Party{});
    Message message;
    EXPECT_TRUE(message.is_unread());
    EXPECT_TRUE(message.is_incoming());
    message.flags = Message::kRead | Message::kFromMe;
    EXPECT_FALSE(message.is_unread());
    EXPECT_FALSE(message.is_incoming());
}

TEST(Message, OrderIsByTimeThenByEntryId) {
    // The same message, whatever its time.
    EXPECT_EQ(message_order(at(5, "ab"), at(9, "ab")), 0);
    EXPECT_EQ(message_order(at(5, "zz"), at(9, "ab")), -1);
    EXPECT_EQ(message_order(at(9, "ab"), at(5, "zz")), 1);
    // At one time: the shorter id first, then by bytes.
    EXPECT_EQ(message_order(at(5, "zz"), at(5, "abc")), -1);
    EXPECT_EQ(message_order(at(5, "ab"), at(5, "ac")), -1);
    EXPECT_EQ(message_order(at(5, "ac"), at(5, "ab")), 1);
}

TEST(Chat, FromMessageGroupsByTheKeyOfThePeer) {
    struct Case {
        const char* what;
        Message message;
        const char16_t* name;
        const char16_t* number;
        const char16_t* key;
    };
    // A delivery report takes its number from its text: "+7 912 345-67-89" becomes number
    // "+79123456789" and key "9123456789", with no name.
    Message report = incoming(u"SMSC", u"SMSC", u"Message to +7 912 345-67-89 delivered");
    report.report_kind = Message::kDeliveryReport;
    // With no number in its text, the non-delivery report keeps its sender, so its key comes from
    // "+100".
    Message report_without_number = incoming(u"SMSC", u"+100", u"Message delivered");
    report_without_number.report_kind = Message::kNonDeliveryReport;
    // The "+7" and "8" spellings of one number give the same key, "9123456789". A bare
    // alphanumeric sender such as "Bank" moves into the name and leaves the number empty.
    const Case cases[] = {
        {"+7", incoming(u"Amy", u"+7 912 345-67-89"), u"Amy", u"+7 912 345-67-89", u"9123456789"},
        {"8", incoming(u"", u"8 912 345 67 89"), u"", u"8 912 345 67 89", u"9123456789"},
        {"service", incoming(u"", u"900"), u"", u"900", u"900"},
        {"alphanumeric", incoming(u"", u"Bank"), u"Bank", u"", u"Bank"},
        {"named alphanumeric", incoming(u"Bank", u"Bank"), u"Bank", u"Bank", u"Bank"},
        {"sent", sent({{u"Bob", u"+15550102"}, {u"Cy", u"3"}}), u"Bob", u"+15550102", u"15550102"},
        {"sent without recipients", sent({}), u"", u"", u""},
        {"report", report, u"", u"+79123456789", u"9123456789"},
        {"report without number", report_without_number, u"SMSC", u"+100", u"100"},
    };
    for (const Case& c : cases) {
        // A conversation built from a message has no messages yet and no contact (contact_id -1).
        const Chat chat = Chat::from_message(c.message);
        EXPECT_EQ(chat.name, c.name) << c.what;
        EXPECT_EQ(chat.number, c.number) << c.what;
        EXPECT_EQ(chat.key, c.key) << c.what;
        EXPECT_EQ(chat.contact_id, -1) << c.what;
        EXPECT_TRUE(chat.messages().empty()) << c.what;
    }
}

TEST(Chat, FromContactTakesTheRecord) {
    const ContactRecord record{u"Amy Lee", u"+7 912 345-67-89", u"mobile", u"9123456789", 42};
    const Chat chat = Chat::from_contact(record);
    EXPECT_EQ(chat.name, u"Amy Lee");
    EXPECT_EQ(chat.number, u"+7 912 345-67-89");
    EXPECT_EQ(chat.kind_text, u"mobile");
    EXPECT_EQ(chat.key, u"9123456789");
    EXPECT_EQ(chat.contact_id, 42);
    EXPECT_EQ(chat.unread_count, 0);
    EXPECT_EQ(chat.title(), u"Amy Lee");
    // With no name, the title falls back to the number.
    EXPECT_EQ(Chat::from_message(incoming(u"", u"900")).title(), u"900");
}

TEST(Chat, OrderPutsTheNewestFirstAndMatchingKeysTogether) {
    Chat old_chat;
    old_chat.key = u"9123456789";
    old_chat.messages() = {at(1, "a"), at(10, "b")};
    Chat new_chat;
    new_chat.key = u"5550102";
    new_chat.messages() = {at(20, "c")};
    // -1 means the first argument goes first; new_chat's newest message (time 20) is newer than
    // old_chat's (10).
    EXPECT_EQ(chat_order(new_chat, old_chat), -1);
    EXPECT_EQ(chat_order(old_chat, new_chat), 1);
    // Matching keys: 0 whatever the messages.
    Chat same = old_chat;
    // "+79123456789" and "9123456789" count as matching keys, so the order is 0 despite the newer
    // message.
    same.key = u"+79123456789";
    same.messages() = {at(30, "d")};
    EXPECT_EQ(chat_order(same, old_chat), 0);
    // Without messages (a blank newest message each): by key, the greater first.
    Chat a;
    a.key = u"Alpha";
    Chat b;
    b.key = u"Beta";
    // With no messages the newest messages are equal blanks, so the greater key "Beta" goes first.
    EXPECT_EQ(chat_order(b, a), -1);
    EXPECT_EQ(chat_order(a, b), 1);
    EXPECT_TRUE(a.newest_message().entry_id.empty());
    EXPECT_EQ(a.newest_message().folder, kInboxFolder);
}

}  // namespace

}  // namespace pellow
