/*
 * Checks that ContactsSession reads contacts from the PIM store of a temporary device.
 * load_contact fills names, company and an ordered list of typed fields for an oid. load_all reads
 * the contacts folder in store order and reports progress every 25th contact. load_photo copies a
 * contact's photo bytes. on_window_message and logon_and_subscribe turn store notifications into
 * listener calls. The fixture shares one recording listener between the session and the tests.
 */
#include "framework/foundation/pim/ContactsSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/platform/device/Device.h"
#include "framework/platform/pim/PimStore.h"
#include "tests/framework/foundation/pim/PimListeners.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PimItems.h"
#include "tests/support/TempDevice.h"

namespace foundation {

using platform::PimStore;
using platform::PimValue;

namespace {

constexpr uint32_t kFirstName = platform::kContactFirstName;
constexpr uint32_t kCompany = platform::kContactCompany;
constexpr uint32_t kMobile = platform::kContactMobileTel;
constexpr uint32_t kEmail1 = platform::kContactEmail1;
constexpr uint32_t kBusinessFax = platform::kContactBusinessFax;
constexpr uint32_t kSubjectColumn = platform::kEventSubject;

class ContactsSessionTest : public ::testing::Test {
protected:
    uint32_t add(std::vector<PimValue> values) { return add_contact(values); }
    // The oid goes in before the load because load_contact reads by it. The load is an EXPECT
    // rather than an ASSERT, so a failed load is reported but the test goes on with whatever the
    // contact holds.
    ContactInfo load(uint32_t oid) {
        ContactInfo contact;
        contact.oid = oid;
        EXPECT_TRUE(session_.load_contact(contact));
        return contact;
    }

    TempDevice device_;
    RecordingContactsListener listener_;
    ContactsSession session_{&listener_};
};

}  // namespace

TEST_F(ContactsSessionTest, CompanyWithoutNames) {
    // Company is kept in its own member, not as a field, so a contact with only a company has an
    // empty field list.
    const ContactInfo contact = load(add({{kCompany, 0, 0, u"Northwind Taxi"}}));
    EXPECT_EQ(contact.first_name, u"");
    EXPECT_EQ(contact.last_name, u"");
    EXPECT_EQ(contact.company, u"Northwind Taxi");
    EXPECT_TRUE(contact.fields.empty());
}

TEST_F(ContactsSessionTest, FieldsFollowThePropertyOrder) {
    // Written in another order; the fax (type 19) is read but not kept.
    const uint32_t oid = add({{kEmail1, 0, 0, u"anna@example.com"},
                              {kBusinessFax, 0, 0, u"+49 2"},
                              {kMobile, 0, 0, u"+49 1"}});
    const ContactInfo contact = load(oid);
    EXPECT_EQ(contact.oid, oid);
    // Mobile comes before Email1 even though the email was written first, and the fax is absent.
    const std::vector<ContactField> expected = {
        {ContactFieldKind::PHONE, ContactFieldType::Mobile, u"+49 1"},
        {ContactFieldKind::EMAIL, ContactFieldType::Email1, u"anna@example.com"}};
    EXPECT_EQ(contact.fields, expected);
}

TEST_F(ContactsSessionTest, ReloadReplacesTheFields) {
    const uint32_t oid = add({{kFirstName, 0, 0, u"Anna"}, {kMobile, 0, 0, u"1"}});
    ContactInfo contact = load(oid);
    // Writing kPropertyNotFound for the mobile clears that property from the stored item.
    ASSERT_TRUE(PimStore::current()->change(
        oid, std::vector<PimValue>{{kMobile, platform::kPropertyNotFound, 0, {}}}));
    // Reloading into the same object must replace the old field list rather than append to it; the
    // first name still loads.
    ASSERT_TRUE(session_.load_contact(contact));
    EXPECT_EQ(contact.first_name, u"Anna");
    EXPECT_TRUE(contact.fields.empty());
}

TEST_F(ContactsSessionTest, LoadAllReportsEvery25th) {
    std::vector<uint32_t> oids;
    for (int i = 0; i < 60; ++i) {
        oids.push_back(add({{kFirstName, 0, 0, u"C" + WString(1, char16_t(u'A' + i % 26))}}));
    }
    // An item in the calendar folder must not be counted among the 60 contacts.
    PimStore::current()->add(platform::kCalendarFolder, std::vector<PimValue>{});
    // The vector starts with three stale entries, and after loading it holds exactly the 60
    // contacts in the order they were added.
    std::vector<ContactInfo> all(3);
    ASSERT_TRUE(session_.load_all(all));
    ASSERT_EQ(all.size(), 60u);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].oid, oids[i]);
    }
    // With 60 contacts, progress fires at indexes 0, 25 and 50, each with total 60.
    const std::vector<std::pair<int, int>> expected = {{0, 60}, {25, 60}, {50, 60}};
    EXPECT_EQ(listener_.progress, expected);
}

TEST_F(ContactsSessionTest, WithoutAStoreNothingReads) {
    // Pointing the device at a directory that does not exist leaves no store to open.
    platform::Device::set_current(device_.root() / "missing");
    std::vector<ContactInfo> all(2);
    EXPECT_FALSE(session_.load_all(all));
    // Both loads fail without touching their arguments: the vector keeps its two entries and the
    // contact keeps its first name.
    EXPECT_EQ(all.size(), 2u);
    ContactInfo contact;
    contact.oid = 1;
    contact.first_name = u"kept";
    EXPECT_FALSE(session_.load_contact(contact));
    EXPECT_EQ(contact.first_name, u"kept");
    platform::Device::set_current(device_.root());
}

TEST_F(ContactsSessionTest, AppointmentsAreNoContacts) {
    const uint32_t oid = PimStore::current()->add(
        platform::kCalendarFolder, std::vector<PimValue>{{kSubjectColumn, 0, 0, u"Dentist"}});
    ContactInfo contact;
    contact.oid = oid;
    // The oid exists, but it belongs to the calendar folder, so loading it as a contact fails.
    EXPECT_FALSE(session_.load_contact(contact));
}

TEST_F(ContactsSessionTest, MessagesBecomeListenerCalls) {
    const uint32_t oid = add({{kFirstName, 0, 0, u"Anna"}});
    const intptr_t contacts = platform::kContactsFolder;
    // Per the expectations, 0x8100 and 0x8105 each load the contact and call the added callback,
    // 0x8102 and 0x8107 become changed calls, and 0x8101 becomes a removed call.
    session_.on_window_message(0x8100, oid, contacts);
    session_.on_window_message(0x8105, oid, contacts);
    // A change of an oid nobody knows is passed on: the listener decides.
    session_.on_window_message(0x8102, 4242, contacts);
    session_.on_window_message(0x8107, oid, contacts);
    session_.on_window_message(0x8101, oid, contacts);
    // Other numbers, and the calendar's messages, are not for contacts.
    session_.on_window_message(0x8103, oid, contacts);
    session_.on_window_message(0x8102, oid, platform::kCalendarFolder);
    ASSERT_EQ(listener_.added.size(), 2u);
    EXPECT_EQ(listener_.added[0].first_name, u"Anna");
    EXPECT_EQ(listener_.changed, (std::vector<uint32_t>{4242, oid}));
    EXPECT_EQ(listener_.removed, std::vector<uint32_t>{oid});
}

TEST_F(ContactsSessionTest, CreatedButGoneStillReachesTheListener) {
    const uint32_t oid = add({{kFirstName, 0, 0, u"Anna"}});
    ASSERT_TRUE(PimStore::current()->remove(oid));
    session_.on_window_message(0x8100, oid, platform::kContactsFolder);
    ASSERT_EQ(listener_.added.size(), 1u);
    // The contact was removed before the message arrived, so the listener gets a contact that
    // carries only its oid, with empty name and fields.
    EXPECT_EQ(listener_.added[0].oid, oid);
    EXPECT_EQ(listener_.added[0].first_name, u"");
    EXPECT_TRUE(listener_.added[0].fields.empty());
}

TEST_F(ContactsSessionTest, SubscribedWindowHearsOnlyContacts) {
    platform::MessageQueue queue;
    // The window records messages 0x8100 through 0x8107 and hands each to session_. The listener
    // therefore hears them through session_, while `subscribed` owns the subscription.
    MessageRecorder window(queue, 0x8100, 0x8107);
    window.on_message = [this](const MessageRecorder::Entry& e) {
        session_.on_window_message(e.message, e.wparam, e.lparam);
    };
    ContactsSession subscribed(&listener_);
    ASSERT_TRUE(subscribed.logon_and_subscribe(window.window()));
    EXPECT_EQ(subscribed.session().window(), window.window());
    // A second handle on the same store file stands in for another writer; its changes reach this
    // window only through the subscription.
    auto other = PimStore::open(PimStore::file_in(device_.root()));
    other->add(platform::kCalendarFolder,
               std::vector<PimValue>{{kSubjectColumn, 0, 0, u"Dentist"}});
    const uint32_t oid =
        other->add(platform::kContactsFolder, std::vector<PimValue>{{kFirstName, 0, 0, u"Ben"}});
    // After the first message, the queue is pumped a while longer, so a message for the calendar
    // item would show up in the count of one.
    ASSERT_TRUE(window.wait_for(1, 5000));
    window.pump_for(200);
    EXPECT_EQ(window.messages().size(), 1u);
    ASSERT_EQ(listener_.added.size(), 1u);
    EXPECT_EQ(listener_.added[0].oid, oid);
    EXPECT_EQ(listener_.added[0].first_name, u"Ben");
}

TEST_F(ContactsSessionTest, PhotoBytesForDecoding) {
    const uint32_t oid = add({{kFirstName, 0, 0, u"Anna"}});
    std::vector<uint8_t> photo;
    // A contact without a photo reports failure.
    EXPECT_FALSE(session_.load_photo(oid, photo));
    ASSERT_TRUE(PimStore::current()->set_photo(oid, {1, 2, 3}));
    ASSERT_TRUE(session_.load_photo(oid, photo));
    EXPECT_EQ(photo, (std::vector<uint8_t>{1, 2, 3}));
    // A kept buffer of a larger photo before holds this one's bytes only.
    photo.assign(100, 9);
    ASSERT_TRUE(session_.load_photo(oid, photo));
    EXPECT_EQ(photo, (std::vector<uint8_t>{1, 2, 3}));
}

TEST(ContactField, KindsAndNamesOfTypes) {
    struct Case {
        int32_t type;
        ContactFieldKind kind;
        const char16_t* name;
    };
    // The rows sit at range edges. -1 below the first type, and 23 and 24 past FileAs, read as
    // OTHER named Unknown. 8/9 and 11/12 mark where PHONE turns to EMAIL and EMAIL to WEB.
    const Case cases[] = {
        {-1, ContactFieldKind::OTHER, u"Unknown"},     {0, ContactFieldKind::PHONE, u"Mobile"},
        {8, ContactFieldKind::PHONE, u"AssistantTel"}, {9, ContactFieldKind::EMAIL, u"Email1"},
        {11, ContactFieldKind::EMAIL, u"Email3"},      {12, ContactFieldKind::WEB, u"WebPage"},
        {13, ContactFieldKind::OTHER, u"MiddleName"},  {22, ContactFieldKind::OTHER, u"FileAs"},
        {23, ContactFieldKind::OTHER, u"Unknown"},     {24, ContactFieldKind::OTHER, u"Unknown"},
    };
    for (const Case& c : cases) {
        const auto type = static_cast<ContactFieldType>(c.type);
        EXPECT_EQ(contact_field_kind(type), c.kind) << c.type;
        const ContactField field{contact_field_kind(type), type, u""};
        EXPECT_EQ(WString(field.type_name()), WString(c.name)) << c.type;
    }
    // A default ContactField reads as OTHER with the name Unknown, the same as an out-of-range
    // type.
    const ContactField blank;
    EXPECT_EQ(blank.kind, ContactFieldKind::OTHER);
    EXPECT_EQ(WString(blank.type_name()), u"Unknown");
}

}  // namespace foundation
