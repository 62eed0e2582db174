/*
 * Tests how ChatStore builds and keeps its contacts index from the device's address book: which
 * phone fields become records and with what kind text, and how display names follow the name
 * order. It also covers how conversations take their names from matching records and how notices
 * from the store's own contacts session update records and chats. The last tests cover how the
 * current key, flags and sorting arrange the records. Contacts and messages are added on the
 * fixture's device before a store is opened, because the index is read at refresh or reload.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/text/Unicode.h"
#include "sms/recipients/ContactLookup.h"
#include "sms/store/ChatStore.h"
#include "tests/sms/SmsDevice.h"
#include "tests/support/PimItems.h"

namespace pellow {

using platform::PimStore;
using platform::PimValue;

namespace {

// Short names for the PIM property ids that the contact values are built from.
constexpr uint32_t kFirstName = platform::kContactFirstName;
constexpr uint32_t kLastName = platform::kContactLastName;
constexpr uint32_t kCompany = platform::kContactCompany;
constexpr uint32_t kMobile = platform::kContactMobileTel;
constexpr uint32_t kBusiness = platform::kContactBusinessTel;
constexpr uint32_t kHome = platform::kContactHomeTel;
constexpr uint32_t kEmail1 = platform::kContactEmail1;

// Names of the conversations and of the records, as "name/number/kind/id".
std::vector<std::string> records(const ContactsIndex& index) {
    // A trailing asterisk marks a flagged record. A number known only from a conversation has an
    // empty kind and id -1.
    std::vector<std::string> out;
    for (const ContactRecord& r : index.records()) {
        out.push_back(platform::utf16_to_utf8(r.name) + "/" + platform::utf16_to_utf8(r.number) +
                      "/" + platform::utf16_to_utf8(r.kind_text) + "/" +
                      std::to_string(r.contact_id) + (r.flag ? "*" : ""));
    }
    return out;
}

class ContactsIndexTest : public SmsDevice {
protected:
    void SetUp() override {
        SmsDevice::SetUp();
        // Creates the program's folder on the device before any test makes a store.
        std::filesystem::create_directories(device.host("Program Files/Ostrel/Pellow"));
    }
    static uint32_t add(std::vector<PimValue> values) { return add_contact(values); }
    // The store with the conversations of the Inbox, its index loaded.
    std::unique_ptr<ChatStore> open_store() {
        auto store = std::make_unique<ChatStore>();
        // Emptying the log first means that the two timing lines checked afterwards come from this
        // refresh, showing that both the chats update and the contacts load ran.
        take_log();
        store->refresh_at_start();
        const std::u16string log = take_log();
        EXPECT_NE(log.find(u"update_chats time:"), std::u16string::npos);
        EXPECT_NE(log.find(u"load_contacts time:"), std::u16string::npos);
        return store;
    }
};

TEST_F(ContactsIndexTest, KindTexts) {
    struct Case {
        ContactFieldType type;
        const char16_t* text;
    };
    // Phone fields of one family share a word, while email and pager fields get none.
    const Case cases[] = {
        {ContactFieldType::Mobile, u"mobile"},
        {ContactFieldType::HomeTel, u"home"},
        {ContactFieldType::Home2Tel, u"home"},
        {ContactFieldType::CarTel, u"car"},
        {ContactFieldType::RadioTel, u"radio"},
        {ContactFieldType::BusinessTel, u"business"},
        {ContactFieldType::Business2Tel, u"business"},
        {ContactFieldType::CompanyMainTel, u"business"},
        {ContactFieldType::AssistantTel, u"business"},
        {ContactFieldType::Email1, u""},
        {ContactFieldType::PagerNumber, u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kind_text(c.type), c.text) << static_cast<int>(c.type);
    }
}

TEST_F(ContactsIndexTest, DisplayNameFollowsTheNameOrder) {
    struct Case {
        int32_t order;
        const char16_t* first;
        const char16_t* last;
        const char16_t* name;
    };
    // Order 0 puts the first name first, 1 the last name first, and 2 the company, then the first
    // and last names. With both names empty, or with an unknown order such as 7, the company alone
    // is used. A single name shows with no separator.
    const Case cases[] = {
        {0, u"Anna", u"Berg", u"Anna Berg"},
        {1, u"Anna", u"Berg", u"Berg Anna"},
        {1, u"", u"", u"Taxi"},
        {0, u"", u"Berg", u"Berg"},
        {2, u"Anna", u"Berg", u"Taxi Anna Berg"},
        {7, u"Anna", u"Berg", u"Taxi"},
    };
    for (const Case& c : cases) {
        ContactInfo contact;
        contact.first_name = c.first;
        contact.last_name = c.last;
        contact.company = u"Taxi";
        EXPECT_EQ(contact_display_name(contact, c.order), c.name) << c.order;
    }
}

TEST_F(ContactsIndexTest, ContactsNameTheirConversations) {
    // Anna's mobile and home fields give two records. Her email and the business field holding
    // "none" give none.
    const uint32_t anna = add({{kFirstName, 0, 0, u"Anna"},
                               {kLastName, 0, 0, u"Berg"},
                               {kMobile, 0, 0, u"+7 912 345-67-89"},
                               {kHome, 0, 0, u"8 (495) 123-45-67"},
                               {kEmail1, 0, 0, u"anna@example.com"},
                               {kBusiness, 0, 0, u"none"}});
    add({{kCompany, 0, 0, u"Old taxi"}, {kMobile, 0, 0, u"+15550101"}});
    // Old taxi and New taxi share a number written with and without the plus sign, and only the
    // later contact keeps a record.
    const uint32_t later = add({{kCompany, 0, 0, u"New taxi"}, {kMobile, 0, 0, u"15550101"}});
    add({{kMobile, 0, 0, u"+15550199"}});  // no name: no record
    // This conversation's number matches Anna's home number across the 8 and +7 prefixes, so the
    // chat takes her name, the kind "home" and her id.
    receive(u"", u"+7 495 123 45 67", u"from home", kMarch4);
    receive(u"", u"+15550101", u"taxi", kMarch4 + kHour);
    // A number no contact holds is added under the sender name, with no kind and id -1.
    receive(u"Cy", u"+15550103", u"stranger", kMarch4 + 2 * kHour);
    auto store = open_store();
    EXPECT_EQ(records(store->contacts()),
              (std::vector<std::string>{"Berg Anna/+7 912 345-67-89/mobile/" + std::to_string(anna),
                                        "Berg Anna/8 (495) 123-45-67/home/" + std::to_string(anna),
                                        "New taxi/15550101/mobile/" + std::to_string(later),
                                        "Cy/+15550103//-1"}));
    const PtrVector<Chat>& chats = store->chats();
    // Chats go newest first: Cy, then the taxi, then Anna's home number.
    EXPECT_EQ(chats[0]->name, u"Cy");
    EXPECT_EQ(chats[0]->contact_id, -1);
    EXPECT_EQ(chats[1]->name, u"New taxi");
    EXPECT_EQ(chats[2]->name, u"Berg Anna");
    EXPECT_EQ(chats[2]->kind_text, u"home");
    EXPECT_EQ(chats[2]->contact_id, static_cast<int32_t>(anna));
}

TEST_F(ContactsIndexTest, ListenerKeepsNamesCurrent) {
    const uint32_t anna = add({{kFirstName, 0, 0, u"Anna"}, {kMobile, 0, 0, u"+15550101"}});
    receive(u"", u"+15550101", u"hi");
    auto store = open_store();
    ChatStore& s = *store;
    ASSERT_EQ(s.chats()[0]->name, u"Anna");
    struct Recorder : DocumentListener<ChatEvent> {
        void on_document_refresh(const ChatEvent& e) override { kinds.push_back(e.kind); }
        std::vector<int32_t> kinds;
    } events;

    // The PIM record changes first. The notice from the store's own session then renames the chat
    // and broadcasts exactly one rename.
    ASSERT_TRUE(
        PimStore::current()->change(anna, std::vector<PimValue>{{kFirstName, 0, 0, u"Ann"}}));
    s.on_contact_changed(s.contacts_session(), anna);
    EXPECT_EQ(s.chats()[0]->name, u"Ann");
    EXPECT_EQ(events.kinds, std::vector<int32_t>{ChatEvent::kChatRenamed});

    // Another session's news are not the store's.
    ContactsSession other(nullptr);
    s.on_contact_removed(other, anna);
    EXPECT_EQ(s.contacts().size(), 1u);

    // The conversation keeps its name; its number stays known without contact.
    s.on_contact_removed(s.contacts_session(), anna);
    EXPECT_EQ(records(s.contacts()), std::vector<std::string>{"Ann/+15550101//-1"});
    EXPECT_EQ(s.chats()[0]->name, u"Ann");

    ContactInfo bob;
    // A new contact holding the same number without the plus sign takes over the chat's name and
    // id.
    bob.oid = add({{kFirstName, 0, 0, u"Bob"}, {kMobile, 0, 0, u"15550101"}});
    ASSERT_TRUE(s.contacts_session().load_contact(bob));
    s.on_contact_added(s.contacts_session(), bob);
    EXPECT_EQ(s.chats()[0]->name, u"Bob");
    EXPECT_EQ(s.chats()[0]->contact_id, static_cast<int32_t>(bob.oid));
    // Two events in all, the change and the addition, so the removal broadcast nothing.
    EXPECT_EQ(events.kinds.size(), 2u);
}

TEST_F(ContactsIndexTest, CurrentKeyFlagsAndSortsTheRecords) {
    add({{kFirstName, 0, 0, u"Cy"}, {kMobile, 0, 0, u"+15550103"}});
    add({{kFirstName, 0, 0, u"Amy"}, {kMobile, 0, 0, u"+15550101"}, {kHome, 0, 0, u"+15550111"}});
    add({{kFirstName, 0, 0, u"Bob"}, {kMobile, 0, 0, u"+15550102"}});
    ChatStore store;
    // PIM ids follow the order of adding: Cy 1, Amy 2, Bob 3. Without a current key the records
    // sort by name, and Amy's two numbers stay together.
    store.reload_contacts();
    store.sort_contacts(false);
    EXPECT_EQ(records(store.contacts()),
              (std::vector<std::string>{"Amy/+15550101/mobile/2", "Amy/+15550111/home/2",
                                        "Bob/+15550102/mobile/3", "Cy/+15550103/mobile/1"}));
    // A key without the country code still picks Bob's record, which is flagged and moved to the
    // front.
    store.set_current_key(u"5550102");
    EXPECT_EQ(records(store.contacts()).front(), "Bob/+15550102/mobile/3*");
    // A recipient chosen on top of the open conversation's number.
    store.contacts().set_flag(3, true);
    store.sort_contacts(true);
    EXPECT_EQ(records(store.contacts()),
              (std::vector<std::string>{"Bob/+15550102/mobile/3*", "Cy/+15550103/mobile/1*",
                                        "Amy/+15550101/mobile/2", "Amy/+15550111/home/2"}));
    EXPECT_EQ(store.flagged_contacts().size(), 2u);
    // Clearing the key clears every flag, Cy's included, and the records return to name order.
    store.set_current_key(u"");
    EXPECT_TRUE(store.flagged_contacts().empty());
    EXPECT_EQ(records(store.contacts()).front(), "Amy/+15550101/mobile/2");
    // find_or_add: a matching key answers, else the record is appended.
    EXPECT_EQ(store.find_or_add(ContactRecord::from_number(u"555 0103")), 3u);
    EXPECT_EQ(store.find_or_add(ContactRecord::from_number(u"900")), 4u);
    EXPECT_EQ(store.contacts().size(), 5u);
}

TEST_F(ContactsIndexTest, FindsTheContactOwningANumber) {
    add({{kFirstName, 0, 0, u"Amy"}, {kMobile, 0, 0, u"+15550101"}});
    const uint32_t anna = add({{kFirstName, 0, 0, u"Anna"},
                               {kMobile, 0, 0, u"+49 1"},
                               {kHome, 0, 0, u"8 912 345 67 89"}});
    // A session that belongs to no store.
    ContactsSession session(nullptr);
    ContactInfo found;
    // Anna's home number, written with the national 8 prefix, answers the +7 query ahead of Amy's
    // unrelated number.
    ASSERT_TRUE(find_contact_by_phone(session, u"+79123456789", found));
    EXPECT_EQ(found.oid, anna);
    EXPECT_EQ(found.first_name, u"Anna");
    take_log();
    // A number no contact holds returns false and logs exactly one line.
    EXPECT_FALSE(find_contact_by_phone(session, u"+79123450000", found));
    EXPECT_EQ(take_log(), u"find_contact_by_phone: bad result\n");
}

}  // namespace

}  // namespace pellow
