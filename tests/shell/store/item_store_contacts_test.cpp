/*
 * Tests how the item store follows the phone's contact database. It covers building display names
 * in the chosen name order, filling the contacts when the store opens, and keeping them current
 * through PIM messages and session callbacks. Changes reach listeners as ShellEvents, which an
 * EventRecorder collects and flags_set reduces to the numbers of the flags that are set. Callbacks
 * carrying a session other than the store's own are ignored.
 */
#include <string>
#include <vector>

#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimWatcher.h"
#include "framework/platform/text/Unicode.h"
#include "tests/shell/store/StoreFixture.h"
#include "tests/support/PimItems.h"

namespace panemo {

using platform::PimStore;
using platform::PimValue;

namespace {

// Property ids of the name and company fields the added contacts carry.
constexpr uint32_t kFirstName = platform::kContactFirstName;
constexpr uint32_t kLastName = platform::kContactLastName;
constexpr uint32_t kCompany = platform::kContactCompany;

// Every event the store posts.
struct EventRecorder : DocumentListener<ShellEvent> {
    void on_document_refresh(const ShellEvent& event) override { events.push_back(event); }
    std::vector<ShellEvent> events;
};

// The flags set, by their byte number.
std::vector<int> flags_set(const ShellEvent& e) {
    // The flags are listed in declaration order, so a flag's position is its number;
    // contact_changed, for example, is 13. A flag added to ShellEvent but not here would go
    // unchecked.
    const bool flags[] = {
        e.open_plus_menu,    e.open_calendar,   e.layout_changed,     e.programs_chosen,
        e.refresh_programs,  e.refresh_status,  e.lock_status_update, e.refresh_tasks,
        e.refresh_contacts,  e.refresh_files,   e.open_tasks,         e.open_contact,
        e.contacts_chosen,   e.contact_changed, e.unused_14,          e.lock_engaged,
        e.open_profile_menu, e.unused_17,       e.file_chosen,        e.url_chosen,
    };
    std::vector<int> set;
    // The bound of 20 must match the length of the array above.
    for (int i = 0; i < 20; ++i) {
        if (flags[i]) {
            set.push_back(i);
        }
    }
    return set;
}

using ItemStoreContactsTest = StoreTest;

}  // namespace

// Order 0 puts the first name first, and 1 puts the last name first. When one half is missing,
// only the other is used, and when both are missing, the company is used. An order outside 0 and
// 1, such as 2, gives first then last.
TEST_F(ItemStoreContactsTest, DisplayNamesFollowTheNameOrder) {
    ItemStore& store = open_store();
    const struct {
        int32_t order;
        const char16_t* first;
        const char16_t* last;
        const char16_t* name;
    } cases[] = {
        {0, u"Anna", u"Berg", u"Anna Berg"},
        {1, u"Anna", u"Berg", u"Berg Anna"},
        {0, u"", u"Berg", u"Berg"},
        {1, u"Anna", u"", u"Anna"},
        {0, u"", u"", u"Taxi"},
        {1, u"", u"", u"Taxi"},
        {2, u"Anna", u"Berg", u"Anna Berg"},
    };
    for (const auto& c : cases) {
        ContactInfo contact;
        contact.first_name = c.first;
        contact.last_name = c.last;
        contact.company = u"Taxi";
        // The order is set before each name is built, because contact_display_name reads it from
        // the store.
        store.set_name_order(c.order);
        EXPECT_EQ(store.contact_display_name(contact), c.name) << c.order;
    }
}

// Both contacts exist before the store opens, so the store must fill them at open and log the
// fill. A posted deletion removes one of them and tells listeners through the contact_changed
// flag, carrying the removed id.
TEST_F(ItemStoreContactsTest, TheStoreFollowsThePhonesContacts) {
    const uint32_t anna = add_contact({{kFirstName, 0, 0, u"Anna"}, {kLastName, 0, 0, u"Berg"}});
    const uint32_t taxi = add_contact({{kCompany, 0, 0, u"Taxi"}});
    ItemStore& store = open_store();
    ASSERT_EQ(store.contacts().size(), 2u);
    EXPECT_EQ(store.contacts().at(anna).kind, u"contact");
    EXPECT_EQ(store.contacts().at(anna).display_name, u"Anna Berg");
    EXPECT_EQ(store.contacts().at(taxi).display_name, u"Taxi");
    const std::u16string filled =
        u"fill_contacts id" + platform::utf8_to_utf16(std::to_string(anna)) + u" Anna\n";
    EXPECT_NE(log().find(filled), std::u16string::npos);
    // The recorder is made after the store is filled, so it sees only the changes that follow.
    EventRecorder recorder;

    // The window hands the phone's messages to the store.
    post(platform::kPimItemDeleted, taxi, platform::kContactsFolder);
    EXPECT_EQ(store.contacts().count(taxi), 0u);
    // The screens showing it hear of the removal as a change of a contact
    // the store no longer holds.
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(flags_set(recorder.events[0]), std::vector<int>{13});
    EXPECT_EQ(recorder.events[0].contact_id, static_cast<int32_t>(taxi));
    recorder.events.clear();

    ASSERT_TRUE(
        PimStore::current()->change(anna, std::vector<PimValue>{{kFirstName, 0, 0, u"Ann"}}));
    // The phone's record changes first and the callback comes after it, so the store re-reads the
    // new first name and builds Ann Berg.
    store.on_contact_changed(store.contacts_session(), anna);
    EXPECT_EQ(store.contacts().at(anna).display_name, u"Ann Berg");
    ASSERT_EQ(recorder.events.size(), 1u);
    EXPECT_EQ(flags_set(recorder.events[0]), std::vector<int>{13});
    EXPECT_EQ(recorder.events[0].contact_id, static_cast<int32_t>(anna));

    ContactInfo cy;
    cy.oid = add_contact({{kFirstName, 0, 0, u"Cy"}});
    // load_contact fills the record from the phone by its oid before on_contact_added receives it.
    ASSERT_TRUE(store.contacts_session().load_contact(cy));
    store.on_contact_added(store.contacts_session(), cy);
    EXPECT_EQ(store.contacts().at(cy.oid).display_name, u"Cy");

    // News of another session are not the store's.
    ContactsSession other(nullptr);
    store.on_contact_removed(other, anna);
    store.on_contact_changed(other, anna);
    EXPECT_EQ(store.contacts().count(anna), 1u);
    EXPECT_EQ(recorder.events.size(), 1u);
    store.on_contact_removed(store.contacts_session(), anna);
    EXPECT_EQ(store.contacts().count(anna), 0u);
    EXPECT_EQ(recorder.events.size(), 2u);

    // Each of the three callbacks run above on the store's session must have logged its line.
    const std::u16string text = log();
    for (const char16_t* line : {u"on_contact_removed for id:", u"on_contact_changed for id:",
                                 u"on_contact_added for id:"}) {
        EXPECT_NE(text.find(line), std::u16string::npos) << platform::utf16_to_utf8(line);
    }

    // Gone with the store, the session hears nothing more through the window.
    close_store();
    // The store is closed, so this posted change must reach nothing; the test passes as long as
    // this does not fail.
    post(platform::kPimItemChanged, cy.oid, platform::kContactsFolder);
}

// find_contact loads a contact added after the store opened and keeps it. An id 100 past it, an
// appointment's id and 0 each give a record with oid 0 and add nothing to the store.
TEST_F(ItemStoreContactsTest, AContactNotHeldYetIsLoadedFromThePhone) {
    ItemStore& store = open_store();
    const uint32_t later = add_contact({{kFirstName, 0, 0, u"Dee"}});
    const uint32_t appointment = add_event({{platform::kEventSubject, 0, 0, u"Lunch"}});
    ASSERT_EQ(store.contacts().count(later), 0u);
    EXPECT_EQ(store.find_contact(static_cast<int32_t>(later)).first_name, u"Dee");
    EXPECT_EQ(store.contacts().at(later).display_name, u"Dee");
    for (const uint32_t missing : {later + 100, appointment, 0u}) {
        EXPECT_EQ(store.find_contact(static_cast<int32_t>(missing)).oid, 0u) << missing;
        EXPECT_EQ(store.contacts().count(missing), 0u) << missing;
    }
}

}  // namespace panemo
