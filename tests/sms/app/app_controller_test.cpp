/*
 * Tests of the program's controller and its new-message alert, run in a headless application over
 * Pellow's installed content. Each test first writes messages into the device's database and then
 * starts the controller with a command line. An empty command starts the splash, which builds the
 * store and the list. "message" shows only the alert, and "open:" followed by a number opens a
 * conversation. Commands from a later start arrive through on_other_instance_started. run_for
 * drives the loop until the forms appear. Tests that loop over several starts call drop_screens
 * between passes, so each pass builds a new controller over the same database.
 */
#include "sms/app/AppController.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/program/ForegroundWindow.h"
#include "framework/platform/ipc/Foreground.h"
#include "framework/platform/pim/PimProperties.h"
#include "framework/platform/pim/PimStore.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Progress.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextRun.h"
#include "framework/skin/elements/vlist/VList.h"
#include "sms/alert/FormAlert.h"
#include "sms/conversations/ChatItem.h"
#include "sms/conversations/FormChat.h"
#include "sms/conversations/FormMain.h"
#include "sms/recipients/ContactLookup.h"
#include "sms/store/ChatCache.h"
#include "sms/store/ChatStore.h"
#include "tests/sms/conversations/MainScreenFixture.h"
#include "tests/support/HeadlessLoop.h"

namespace pellow {

namespace {

// Property ids for the contact card's first name, last name, mobile and home fields, used to build
// the card in the FormAlert test.
constexpr uint32_t kFirstName = 0x0082001F;
constexpr uint32_t kLastName = 0x0084001F;
constexpr uint32_t kMobile = 0x0096001F;
constexpr uint32_t kHome = 0x0099001F;

// The controller as the program builds it, over the installed content.
class AppControllerTest : public PellowScreenTest {
protected:
    // Only builds the controller. The first test shows that the store is still null right after
    // this, so nothing is read until the loop runs.
    void start(const WString& command_line) {
        controller = std::make_unique<AppController>(app(), properties, command_line);
    }
    // A user start up to its list.
    void start_to_list(const WString& command_line = u"") {
        start(command_line);
        run_for(600);
        ASSERT_NE(controller->form_main(), nullptr);
    }
    // Overrides the base fixture's hook. Resetting the controller lets a loop start again from
    // nothing, while the database keeps every message written so far.
    void drop_screens() override { controller.reset(); }
    // Another program's window comes to the front, for the rest of the test.
    void another_program_in_front() { other_ = headless_loop::another_program_in_front(); }

    // Kept as members so the controller and the other program's window live until the fixture is
    // torn down or drop_screens runs.
    std::unique_ptr<AppController> controller;
    std::unique_ptr<headless_loop::OtherWindow> other_;
};

// The splash is the top form with its bar at 0, and the store does not exist yet. After the run
// the splash has left the stack, but controller->splash() still answers, so the bar's last value
// can be read.
TEST_F(AppControllerTest, AUserStartShowsTheSplashWhileTheListIsBuilt) {
    receive(u"Anna", u"+79161234567", u"one");
    start(u"");
    ASSERT_NE(controller->splash(), nullptr);
    EXPECT_EQ(app().top_form(), controller->splash());
    EXPECT_EQ(controller->splash_progress()->value, 0.0);
    EXPECT_TRUE(controller->start_timer().is_pending());
    EXPECT_EQ(controller->store(), nullptr) << "built behind the splash";
    run_for(600);
    ASSERT_NE(controller->form_main(), nullptr);
    EXPECT_EQ(app().top_form(), controller->form_main());
    EXPECT_EQ(app().form_count(), 1u) << "the splash is gone";
    EXPECT_EQ(controller->form_main()->list()->count(), 1);
    const auto* bar = dynamic_cast<Progress*>(controller->splash()->find_child(u"progress"));
    ASSERT_NE(bar, nullptr);
    EXPECT_GT(bar->value, 0.0) << "the bar moved while the messages were read";
    EXPECT_TRUE(controller->update_timer().is_pending());
}

// The same outcome is checked from three entry points. Anna's conversation stays in the database,
// so every pass expects two chats: the empty one for the new number first, then Anna's.
TEST_F(AppControllerTest, OpenForANumberWithoutConversationPutsAnEmptyOneOnTop) {
    receive(u"Anna", u"+79161234567", u"one");
    // The command comes with the start, to the splash, or to the list.
    enum When { at_start, on_splash, on_list };
    for (const When when : {at_start, on_splash, on_list}) {
        const WString command = u"open:+79990001122";
        start(when == at_start ? command : u"");
        if (when == on_splash) {
            controller->on_other_instance_started(command);
            // A command that arrives on the splash is held until the list exists. It has not built
            // the list early.
            EXPECT_EQ(controller->form_main(), nullptr);
        }
        run_for(600);
        ASSERT_NE(controller->form_main(), nullptr);
        if (when == on_list) {
            controller->on_other_instance_started(command);
        }
        // Two chats: the empty conversation for +79990001122, sorted first, and Anna's.
        const PtrVector<Chat>& chats = controller->store()->chats();
        ASSERT_EQ(chats.size(), 2u) << when;
        EXPECT_EQ(chats[0]->number, u"+79990001122");
        EXPECT_TRUE(chats[0]->messages().empty());
        EXPECT_EQ(controller->form_main()->list()->count(), 2);
        EXPECT_EQ(app().top_form(), &controller->form_main()->chat_form());
        drop_screens();
    }
}

TEST_F(AppControllerTest, ANewMessageIsAlertedOnlyWhenAnotherProgramIsInFront) {
    // The order true, then false, matters. another_program_in_front lasts for the rest of the
    // test, so the pass with Pellow in front has to run first.
    for (const bool in_front : {true, false}) {
        start_to_list();
        if (!in_front) {
            another_program_in_front();
        }
        receive(u"Anna", u"+79161234567", in_front ? u"here" : u"away");
        // "message" is the command a notification start sends. Here it reaches the controller that
        // is already running.
        controller->on_other_instance_started(u"message");
        run_for(20);
        if (in_front) {
            EXPECT_EQ(app().top_form(), controller->form_main());
            EXPECT_EQ(controller->alert(), nullptr);
        } else {
            ASSERT_NE(controller->alert(), nullptr);
            EXPECT_EQ(app().top_form(), controller->alert());
            EXPECT_EQ(controller->alert()->title()->text, u"Anna");
            EXPECT_TRUE(main_window_in_front()) << "the window came over the other program";
        }
        // The store takes the new message in both cases; only the alert depends on which window is
        // in front.
        EXPECT_EQ(controller->store()->chats()[0]->messages().back().text,
                  in_front ? u"here" : u"away");
        drop_screens();
    }
}

// A message start skips the splash and builds no list, so the alert is the only form.
TEST_F(AppControllerTest, AMessageStartShowsOnlyTheAlertAndCancelReadsTheMessageAndQuits) {
    const int64_t id = receive(u"Anna", u"+79161234567", u"Are you coming?");
    start(u"message");
    EXPECT_EQ(controller->splash(), nullptr);
    run_for(20);
    ASSERT_NE(controller->alert(), nullptr);
    EXPECT_EQ(controller->form_main(), nullptr);
    EXPECT_EQ(app().top_form(), controller->alert());
    EXPECT_EQ(app().form_count(), 1u);
    // translate returns something other than its key, which shows the language was loaded even
    // without the list.
    EXPECT_NE(properties.translate(u"MessagesSaved"), u"MessagesSaved") << "the language loaded";
    EXPECT_EQ(controller->alert()->view_command, u"open:+79161234567");
    ASSERT_FALSE(database->message(id)->flags & platform::kMessageRead);
    // Cancel marks the message read in the database and asks the application to quit.
    controller->alert()->on_click(controller->alert()->cancel_button(), ClickEvent{});
    EXPECT_TRUE(database->message(id)->flags & platform::kMessageRead);
    EXPECT_TRUE(quit_requested());
}

// A start for a message that is gone by the time of its scan has nothing to
// show and ends; a user start that came in meanwhile keeps it running.
TEST_F(AppControllerTest, AMessageStartWithNothingToAlertEndsAfterItsScan) {
    // Each case names the situation, whether an unread message was already alerted, whether a user
    // start comes in, and whether the program should quit. The cases share one database, so each
    // later case also sees the earlier cases' messages.
    const struct {
        const char* name;
        bool unread;
        bool user_start;
        bool quits;
    } cases[] = {
        {"the message was read elsewhere", false, false, true},
        {"nothing new: the count fell but stayed above zero", true, false, true},
        {"a user start came before the scan", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.unread) {
            // An unread message the alert was shown for before: the cache
            // knows it, so the scan finds nothing new.
            receive(u"Anna", u"+79161234567", u"old news");
            // Building the list records the unread message in the cache. Dropping the screens then
            // leaves the next start as a message start alone.
            start_to_list();
            drop_screens();
        } else {
            receive(u"Anna", u"+79161234567", u"read elsewhere", kMarch4, platform::kMessageRead);
        }
        start(u"message");
        if (c.user_start) {
            // An empty command is a user start arriving before the scan has run.
            controller->on_other_instance_started(u"");
        }
        run_for(20);
        EXPECT_EQ(controller->alert(), nullptr);
        EXPECT_EQ(quit_requested(), c.quits);
        drop_screens();
    }
}

TEST_F(AppControllerTest, ViewOnAMessageStartBuildsTheProgramAndOpensTheConversation) {
    receive(u"Anna", u"+79161234567", u"Are you coming?");
    start(u"message");
    run_for(20);
    ASSERT_NE(controller->alert(), nullptr);
    // View turns the alert's view_command into the controller's command line. The program is then
    // built as for an open: start.
    controller->alert()->on_click(controller->alert()->view_button(), ClickEvent{});
    EXPECT_EQ(controller->command_line(), u"open:+79161234567");
    run_for(600);
    ASSERT_NE(controller->form_main(), nullptr);
    EXPECT_EQ(app().top_form(), &controller->form_main()->chat_form());
    EXPECT_EQ(controller->store()->chats().size(), 1u);
    // Only Anna's conversation exists, and opening it leaves it with no unread messages.
    EXPECT_EQ(controller->store()->chats()[0]->unread_count, 0);
}

// Over a list that already exists, View swaps the alert for the conversation. The form stack is
// then the list and the chat, with no splash or rebuild.
TEST_F(AppControllerTest, ViewOverTheListOpensTheConversationInPlaceOfTheAlert) {
    start_to_list();
    another_program_in_front();
    receive(u"Anna", u"+79161234567", u"Are you coming?");
    controller->on_other_instance_started(u"message");
    run_for(20);
    ASSERT_EQ(app().top_form(), controller->alert());
    controller->alert()->on_click(controller->alert()->view_button(), ClickEvent{});
    EXPECT_EQ(app().top_form(), &controller->form_main()->chat_form());
    EXPECT_EQ(app().form_count(), 2u) << "the list and the conversation";
    EXPECT_EQ(controller->store()->chats()[0]->unread_count, 0);
}

// The alert's Cancel reads the message in the store: the list brought back
// shows its conversation read as the store does, and so does the cache.
TEST_F(AppControllerTest, CancelOverAMinimisedListReadsTheConversationThere) {
    // Boris's message is one hour older, so Anna's newer conversation sorts first: chats[0] is
    // Anna and chats[1] is Boris.
    receive(u"Boris", u"+79162222222", u"earlier", kMarch4 - kHour);
    start_to_list();
    app().minimize();
    another_program_in_front();
    const int64_t id = receive(u"Anna", u"+79161234567", u"Are you coming?");
    controller->on_other_instance_started(u"message");
    run_for(20);
    ASSERT_NE(controller->alert(), nullptr);
    ChatStore& store = *controller->store();
    ASSERT_EQ(store.chats()[0]->unread_count, 1);
    controller->alert()->on_click(controller->alert()->cancel_button(), ClickEvent{});
    EXPECT_TRUE(database->message(id)->flags & platform::kMessageRead);
    EXPECT_EQ(store.chats()[0]->unread_count, 0);
    EXPECT_FALSE(store.chats()[0]->messages().back().is_unread());
    EXPECT_EQ(store.chats()[1]->unread_count, 1) << "the other conversation is as it was";
    // One unread message is left, Boris's, in the registry count kept under the store's settings
    // key.
    uint32_t unread = 0;
    ASSERT_TRUE(registry_read_dword(ChatStore::kSettingsKey, u"Unread", unread));
    EXPECT_EQ(unread, 1u);
    // The cache saved on disk agrees: Anna's conversation is read there too.
    PtrVector<Chat> cached;
    ASSERT_TRUE(load_cache(cached));
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0]->unread_count, 0);

    // view_action brings the minimised list back, and its first row shows Anna's conversation with
    // the unread count and icon hidden.
    controller->view_action();
    run_for(600);
    EXPECT_EQ(app().top_form(), controller->form_main());
    const auto* row = dynamic_cast<ChatItem*>(controller->form_main()->list()->item_at(0));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->title()->text, u"Anna");
    EXPECT_FALSE(row->unread()->visible);
    EXPECT_FALSE(row->icon()->visible);
}

TEST_F(AppControllerTest, LosingTheFocusUnderTheAlertQuitsOnlyANotificationStart) {
    // With a list, the other program is put in front first, so the "message" command raises an
    // alert over the running program. Without a list, it is a notification start.
    for (const bool with_list : {false, true}) {
        if (with_list) {
            start_to_list();
            another_program_in_front();
            receive(u"Anna", u"+79161234567", u"again");
            controller->on_other_instance_started(u"message");
        } else {
            receive(u"Anna", u"+79161234567", u"first");
            start(u"message");
        }
        run_for(20);
        ASSERT_NE(controller->alert(), nullptr);
        ASSERT_EQ(app().top_form(), controller->alert());
        // Losing focus ends only a notification start. With a list, only the alert is dropped and
        // the list stays on top after the run.
        controller->on_deactivate();
        EXPECT_EQ(quit_requested(), !with_list);
        if (with_list) {
            run_for(600);
            EXPECT_EQ(app().top_form(), controller->form_main()) << "only the alert left";
        }
        drop_screens();
    }
}

class FormAlertTest : public PellowScreenTest {
protected:
    // The alert is released before the store it was filled from.
    void drop_screens() override {
        alert.reset();
        store.reset();
    }
    std::unique_ptr<ChatStore> store;
    std::unique_ptr<FormAlert> alert;
};

// The card stores its numbers with spaces, brackets and hyphens. The lookup by +74952223344 still
// finds it through the home field, as the ASSERT on find_contact_by_phone shows.
TEST_F(FormAlertTest, TheSenderIsNamedByTheContactOneOfWhoseNumbersMatches) {
    const std::vector<platform::PimValue> irina_card = {{kFirstName, 0, 0, u"Irina"},
                                                        {kLastName, 0, 0, u"Orlova"},
                                                        {kMobile, 0, 0, u"+7 916 000-11-11"},
                                                        {kHome, 0, 0, u"+7 (495) 222-33-44"}};
    platform::PimStore::current()->add(platform::kContactsFolder, irina_card);
    ASSERT_TRUE(load_english());
    store = std::make_unique<ChatStore>();
    alert = std::make_unique<FormAlert>(properties, nullptr);
    ContactInfo irina;
    ASSERT_TRUE(find_contact_by_phone(store->contacts_session(), u"+74952223344", irina));
    const WString irina_name = store->display_name(irina);
    ASSERT_FALSE(irina_name.empty());
    struct Case {
        const char16_t* name;
        const char16_t* address;
        WString shown;
    };
    // The first case has a message name that differs from the contact's, and the contact's name
    // wins. A sender with no contact keeps its own name. A sender with no name shows the address.
    const Case cases[] = {
        {u"Office", u"+74952223344", irina_name},
        {u"Stranger", u"+79990000000", u"Stranger"},
        {u"", u"+79990000000", u"+79990000000"},
    };
    for (const Case& c : cases) {
        Message message;
        message.sender = {c.name, c.address};
        message.text = u"Call me";
        message.entry_id = entry_id(5);
        // form_alert refills the same alert on each pass, so each case checks the title, the view
        // command, the entry id and the body afresh.
        form_alert(*alert, *store, message);
        EXPECT_EQ(alert->title()->text, c.shown) << platform::utf16_to_utf8(alert->view_command);
        EXPECT_EQ(alert->view_command, WString(u"open:") + c.address);
        // compare returns 0 when the alert's entry id is the same bytes as the one made for row 5.
        EXPECT_EQ(ByteBuffer::compare(alert->entry_id, entry_id(5)), 0);
        ASSERT_EQ(alert->body()->runs().size(), 1u);
        EXPECT_EQ(alert->body()->runs()[0]->text, u"Call me");
    }
}

}  // namespace

}  // namespace pellow
