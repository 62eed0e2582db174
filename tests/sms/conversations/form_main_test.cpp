/*
 * Exercises the conversation list screen end to end. Each test seeds the device's message database
 * through receive and sent, builds a ChatStore from it, puts a FormMain over that store on the
 * form stack and lets the app run so the list lays out. Assertions then read the ChatItem rows the
 * VList binds, the events the store broadcasts to an EventRecorder, and the registry values and
 * cache the store writes. They also check the menus and dialogs the form opens. open must run
 * before row, shown_titles or fill, since all of them go through form.
 */
#include "sms/conversations/FormMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/foundation/io/Paths.h"
#include "framework/foundation/registry/Registry.h"
#include "framework/foundation/strings/Numbers.h"
#include "framework/platform/device/Device.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextRun.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/menus/MenuRow.h"
#include "sms/app/MessageDialog.h"
#include "sms/conversations/ChatItem.h"
#include "sms/conversations/FormChat.h"
#include "sms/store/ChatCache.h"
#include "sms/store/ChatStore.h"
#include "tests/sms/conversations/MainScreenFixture.h"
#include "tests/support/ReboundRows.h"

namespace pellow {

namespace {

// Every event of the store as another screen hears it.
class EventRecorder : public DocumentListener<ChatEvent> {
public:
    // One broadcast reduced to comparable fields, so whole vectors of events can be compared with
    // EXPECT_EQ; key is empty when the event carries no chat.
    struct Seen {
        int32_t kind;
        int32_t index;
        WString key;
        bool operator==(const Seen&) const = default;
    };
    // Appends each event delivered to this listener, so seen keeps the order of delivery.
    void on_document_refresh(const ChatEvent& event) override {
        seen.push_back({event.kind, event.index, event.chat ? event.chat->key : WString()});
    }
    std::vector<Seen> seen;
};

// Joins the text of every run and drops the styling, so a body split into link, smiley and plain
// runs compares as one string.
WString rich_text(const RichText& rich) {
    WString text;
    for (const auto& run : rich.runs()) {
        text += run->text;
    }
    return text;
}

// Item names in menu order, for comparing a filled menu with an expected list.
std::vector<WString> names(const std::vector<MenuItem>& items) {
    std::vector<WString> out;
    for (const MenuItem& item : items) {
        out.push_back(item.name);
    }
    return out;
}

// The conversation list over a store read from the device's messages, on
// the form stack and laid out.
class FormMainTest : public PellowScreenTest {
protected:
    // English translations are loaded first so captions and day texts come out as the tests
    // expect. The store reads the device messages before the form is built over it. The recorder
    // exists before the form goes on the stack, so events raised during run_for(20) are captured.
    void open() {
        ASSERT_TRUE(load_english());
        store = std::make_unique<ChatStore>();
        store->refresh_at_start();
        form = std::make_unique<FormMain>(properties, *store);
        recorder = std::make_unique<EventRecorder>();
        app().add_modal_form(form.get(), false, false);
        run_for(20);
    }
    // Frees in reverse order of creation, because the form and the recorder refer to the store;
    // the menu test relies on this to open again in the same test.
    void drop_screens() override {
        recorder.reset();
        form.reset();
        store.reset();
    }
    // dynamic_cast yields null when the item at index is missing or is not a ChatItem, so callers
    // check before use.
    ChatItem* row(int index) const { return dynamic_cast<ChatItem*>(form->list()->item_at(index)); }
    // A row that is not a ChatItem shows as "?", so a mismatch points at its place in the list.
    std::vector<WString> shown_titles() const {
        std::vector<WString> out;
        for (int i = 0; i < form->list()->count(); ++i) {
            ChatItem* item = row(i);
            out.push_back(item ? item->title()->text : u"?");
        }
        return out;
    }
    // Asks the form to build the menu of the given name. A command name runs the command and
    // leaves items empty, and a menu name returns its entries. The caption is discarded.
    std::vector<MenuItem> fill(const WString& name) {
        WString caption;
        std::vector<MenuItem> items;
        form->fill_menu(&form->menu(), name, caption, items);
        return items;
    }
    // The device turns (quarter_turns 1) or stands upright again (0), as
    // the program hears of it, and the screen settles.
    void turn(int quarter_turns) {
        // Fails the test if the platform refuses the orientation. The next two calls deliver the
        // resolution change and refit the app to the screen before the list gets run_for(500) to
        // lay out again.
        ASSERT_TRUE(platform::change_display_orientation(quarter_turns));
        app().ResolutionChanged();
        app().set_fullscreen(get_screen_info().orientation);
        run_for(500);
    }
    // Starts at 99, so a missing registry value shows as that number and not as a plausible zero.
    static uint32_t unread_published() {
        uint32_t unread = 99;
        registry_read_dword(ChatStore::kSettingsKey, u"Unread", unread);
        return unread;
    }

    std::unique_ptr<ChatStore> store;
    std::unique_ptr<FormMain> form;
    std::unique_ptr<EventRecorder> recorder;
};

// Anna's two incoming messages make one row with an unread count of 2 and the newer text. The sent
// message to an unknown number has no name, so its title is the number, with nothing unread and no
// icon. Rows go newest first, which puts Anna at index 0.
TEST_F(FormMainTest, RowsShowPartyNewestMessageDayAndUnreadCount) {
    receive(u"Anna", u"+79161234567", u"See you at http://ostrel.example", kMarch4 - kHour);
    receive(u"Anna", u"+79161234567", u"Bring the cake", kMarch4);
    sent({{u"", u"+74951112233"}}, u"Thanks", kMarch4 - 30 * 24 * kHour);
    open();
    ASSERT_EQ(form->list()->count(), 2);
    ChatItem* anna = row(0);
    ChatItem* other = row(1);
    ASSERT_TRUE(anna && other);
    EXPECT_EQ(anna->title()->text, u"Anna");
    EXPECT_EQ(rich_text(*anna->body()), u"Bring the cake");
    EXPECT_EQ(anna->day()->text, u"03.04") << "the locale's order";
    EXPECT_EQ(anna->unread()->text, u"(2)");
    EXPECT_TRUE(anna->unread()->visible);
    EXPECT_TRUE(anna->icon()->visible);
    EXPECT_FALSE(anna->type()->visible);
    EXPECT_EQ(other->title()->text, u"+74951112233");
    EXPECT_EQ(rich_text(*other->body()), u"Thanks");
    EXPECT_EQ(other->day()->text, u"02.02");
    EXPECT_FALSE(other->unread()->visible);
    EXPECT_FALSE(other->icon()->visible);
}

// Rows the list keeps and binds to other conversations show nothing of the
// ones they showed before: not their unread count, smileys or day.
TEST_F(FormMainTest, RowsBoundAgainShowOnlyTheirNewConversation) {
    // Thirty conversations cycle through three shapes: a named party with two unread messages
    // holding smileys and a link, one sent message a month older, and one already read long text.
    // This varies every part a row can show.
    for (int i = 0; i < 30; ++i) {
        const WString number = u"+7916100" + format_int(1000 + i).wide();
        const int64_t at = kMarch4 - i * kHour;
        if (i % 3 == 0) {
            receive(u"Party " + format_int(i).wide(), number, u"Hi :) see www.example.org", at);
            receive(u"", number, u"and again ;)", at + 1);
        } else if (i % 3 == 1) {
            sent({{u"", number}}, u"Thanks", at - 30 * 24 * kHour);
        } else {
            receive(u"", number, u"A longer text that reads as a line of its own", at,
                    platform::kMessageRead);
        }
    }
    open();
    // Painting onto a 480 by 640 surface gives the pixels that ReboundRows compares.
    RenderSurface screen(Size{480, 640});
    // The callback runs the app, paints and returns the pixels. The test then needs at least five
    // rows kept and rebound, and their pixels must equal those of rows built fresh.
    const ReboundRows rows = ReboundRows::of(*form->list(), 0, 16, [&] {
        run_for(200);
        app().paint(screen);
        return pixels_of(*screen.surface());
    });
    EXPECT_GE(rows.kept, 5u);
    EXPECT_TRUE(rows.rebound == rows.fresh);
}

TEST_F(FormMainTest, AMessageForAConversationFurtherDownMovesItsRowToTheTop) {
    receive(u"Anna", u"+79161234567", u"one", kMarch4);
    receive(u"Boris", u"+79162222222", u"two", kMarch4 - kHour);
    receive(u"Vera", u"+79163333333", u"three", kMarch4 - 2 * kHour);
    open();
    ASSERT_EQ(shown_titles(), (std::vector<WString>{u"Anna", u"Boris", u"Vera"}));
    // A newer message for the third conversation. update_chats must report the change and announce
    // it as a removal at index 2 followed by an insertion at 0, not as an update in place.
    receive(u"Vera", u"+79163333333", u"four", kMarch4 + kHour);
    ASSERT_TRUE(store->update_chats(true));
    const std::vector<EventRecorder::Seen> moves = {{ChatEvent::kChatRemoved, 2, u""},
                                                    {ChatEvent::kChatInserted, 0, u""}};
    std::vector<EventRecorder::Seen> seen;
    // Keys are cleared and other kinds of event are dropped, so only the shape of the move is
    // compared.
    for (EventRecorder::Seen event : recorder->seen) {
        if (event.kind == ChatEvent::kChatRemoved || event.kind == ChatEvent::kChatInserted) {
            event.key.clear();
            seen.push_back(event);
        }
    }
    EXPECT_EQ(seen, moves);
    // Right after the events the list is already at its top. The rows are compared only after
    // run_for(600) lets them rebind.
    EXPECT_EQ(form->list()->row_above(), -1) << "scrolled to the top";
    run_for(600);
    EXPECT_EQ(shown_titles(), (std::vector<WString>{u"Vera", u"Anna", u"Boris"}));
    EXPECT_EQ(rich_text(*row(0)->body()), u"four");
}

// The device turns on its side and back while the list shows its newest
// conversation at its top: that row stays there, whole, however many rows
// fit either screen, for conversations there at the start and for ones
// that arrived while the list ran.
TEST_F(FormMainTest, TurningKeepsTheNewestConversationAtTheTop) {
    // Each party's message comes one hour after the previous one's, so the highest party number is
    // always the newest conversation and belongs at the top.
    const auto arrive = [&](int party) {
        receive(u"Party " + format_int(party).wide(), u"+7916200" + format_int(1000 + party).wide(),
                u"hello", kMarch4 + party * kHour);
    };
    for (int party = 0; party < 4; ++party) {
        arrive(party);
    }
    open();
    // The first pass uses the four conversations present at open. Each later pass adds one through
    // update_chats, so the check runs at every list length from 4 to 12.
    for (int count = 4; count <= 12; ++count) {
        if (count > form->list()->count()) {
            arrive(count - 1);
            ASSERT_TRUE(store->update_chats(true)) << count;
            run_for(500);
        }
        ASSERT_EQ(form->list()->count(), count);
        const WString newest = u"Party " + format_int(count - 1).wide();
        // Turned sideways and then back. The form height, 480 turned and 640 upright, is asserted
        // before the list is checked.
        for (const int quarter_turns : {1, 0}) {
            turn(quarter_turns);
            const std::string where =
                std::to_string(count) + " rows, turned " + std::to_string(quarter_turns);
            const VList& list = *form->list();
            ASSERT_EQ(form->height, quarter_turns == 0 ? 640 : 480) << where;
            EXPECT_EQ(list.row_above(), -1) << where << ": the newest row is in the list";
            EXPECT_EQ(list.scroll_position(), list.scroll_border_min) << where << ": at its top";
            const ChatItem* top = row(0);
            EXPECT_EQ(top ? top->title()->text : u"", newest) << where;
        }
    }
}

// Conversations that arrive together, in one look at the messages, come
// in on top of the list: it shows the newest of them at its top, not the
// last one it was told of, however many rows fit the screen.
TEST_F(FormMainTest, ConversationsArrivingTogetherShowTheNewestAtTheTop) {
    // party counts the conversations made so far and is advanced by arrive, so each batch
    // continues the numbering and the times. After a batch, party - 1 names the newest
    // conversation.
    int party = 0;
    const auto arrive = [&](int count) {
        for (const int end = party + count; party < end; ++party) {
            receive(u"Party " + format_int(party).wide(),
                    u"+7916300" + format_int(1000 + party).wide(), u"hello",
                    kMarch4 + party * kHour);
        }
    };
    arrive(1);
    open();
    // Batches of 4, 3 and 2 each arrive in one update_chats, bringing the totals from 1 to 5, 8
    // and 10.
    for (const int together : {4, 3, 2}) {
        arrive(together);
        ASSERT_TRUE(store->update_chats(true)) << party;
        run_for(500);
        const VList& list = *form->list();
        ASSERT_EQ(list.count(), party);
        EXPECT_EQ(list.row_above(), -1) << party << ": the newest row is in the list";
        EXPECT_EQ(list.scroll_position(), list.scroll_border_min) << party << ": at its top";
        const ChatItem* top = row(0);
        EXPECT_EQ(top ? top->title()->text : u"", u"Party " + format_int(party - 1).wide());
    }
}

TEST_F(FormMainTest, AConversationWithoutReadableMessagesLeavesTheListAndTheOthersHearOfIt) {
    receive(u"Anna", u"+79161234567", u"one", kMarch4);
    receive(u"Boris", u"+79162222222", u"two", kMarch4 - kHour);
    // The store is built by hand rather than by open, so that a conversation can be put in between
    // the refresh and the form's creation.
    ASSERT_TRUE(load_english());
    store = std::make_unique<ChatStore>();
    store->refresh_at_start();
    // Known only from the cache, its message deleted since.
    Message gone;
    // The only message has an entry id the database lacks. Inserted at index 1, the chat sits
    // between Anna and Boris.
    gone.entry_id = entry_id(999);
    auto chat = std::make_unique<Chat>(Chat::from_contact(ContactRecord::from_number(u"+7999")));
    chat->messages().push_back(gone);
    const WString key = chat->key;
    store->chats().insert(1, std::move(chat));
    recorder = std::make_unique<EventRecorder>();
    form = std::make_unique<FormMain>(properties, *store);
    app().add_modal_form(form.get(), false, false);
    run_for(20);
    // Three chats were present and two remain, so the store dropped the unreadable one during the
    // form's first run.
    EXPECT_EQ(store->chats().size(), 2u);
    EXPECT_EQ(form->list()->count(), 2) << "the list counts only what exists";
    run_for(20);
    // Exactly one removal, at index 1 and carrying the dropped chat's key. The list must not apply
    // it on top of the count it already took, or it would fall to one.
    EXPECT_EQ(recorder->seen,
              (std::vector<EventRecorder::Seen>{{ChatEvent::kChatRemoved, 1, key}}));
    EXPECT_EQ(form->list()->count(), 2) << "its own removal is not taken twice";
    EXPECT_EQ(shown_titles(), (std::vector<WString>{u"Anna", u"Boris"}));
}

TEST_F(FormMainTest, OpeningAConversationWithUnreadMessagesReadsThemAndRewritesTheCache) {
    const int64_t first = receive(u"Anna", u"+79161234567", u"one", kMarch4 - kHour);
    const int64_t second = receive(u"Anna", u"+79161234567", u"two", kMarch4);
    receive(u"Boris", u"+79162222222", u"three", kMarch4 - 2 * kHour);
    open();
    // Three unread messages in all, two of them Anna's.
    ASSERT_EQ(unread_published(), 3u);
    // Selecting row 0 must mark both of Anna's messages read, lower the published count to Boris's
    // one, rewrite the cache, push the chat form and make Anna's key the current one.
    form->on_select(form->list(), 0);
    for (const int64_t id : {first, second}) {
        EXPECT_TRUE(database->message(id)->flags & platform::kMessageRead) << id;
    }
    EXPECT_EQ(unread_published(), 1u);
    PtrVector<Chat> cached;
    ASSERT_TRUE(load_cache(cached));
    ASSERT_EQ(cached.size(), 2u);
    EXPECT_EQ(cached[0]->unread_count, 0);
    EXPECT_EQ(cached[1]->unread_count, 1);
    EXPECT_EQ(app().top_form(), &form->chat_form());
    EXPECT_EQ(store->current_key(), store->chats()[0]->key);
    // The row loses its unread mark only after the list has run and rebound it.
    run_for(20);
    EXPECT_FALSE(row(0)->unread()->visible);
}

TEST_F(FormMainTest, MainMenuOffersLanguageAndSkinOnlyWithMoreThanOneFileEach) {
    struct Case {
        bool both_languages;
        bool both_skins;
        std::vector<WString> items;
    };
    // The first item is the row of buttons, named by MenuRow's constant.
    const WString bar(MenuRow::kButtonBarName);
    const Case cases[] = {
        {true, false, {bar, u"Alerts", u"Templates", u"Export", u"Language", u"Cancel"}},
        {false, false, {bar, u"Alerts", u"Templates", u"Export", u"Cancel"}},
        {false, true, {bar, u"Alerts", u"Templates", u"Export", u"Skin", u"Cancel"}},
        {true, true, {bar, u"Alerts", u"Templates", u"Export", u"Language", u"Skin", u"Cancel"}},
    };
    // install decides whether one or two language and skin files exist. Each case opens a fresh
    // screen and drops it before the next case.
    for (const Case& c : cases) {
        install(c.both_languages, c.both_skins);
        open();
        const std::vector<MenuItem> items = fill(FormMain::kMainMenu);
        EXPECT_EQ(names(items), c.items) << c.both_languages << c.both_skins;
        EXPECT_EQ(items.front().kind, u"MenuElement4Buttons");
        EXPECT_EQ(items.back().kind, u"MenuElementCancel");
        drop_screens();
    }
}

TEST_F(FormMainTest, AlertsToggleTheRegistryValueAndTheCheck) {
    // Alerts start on. The first toggle writes 0 and the second writes 1, and each time the
    // store's flag and the check on item 1 of the main menu follow.
    open();
    ASSERT_TRUE(store->alerts());
    for (const uint32_t expected : {0u, 1u}) {
        EXPECT_TRUE(fill(u"Alerts").empty()) << "a command closes the menu";
        // Seeded with a value that is neither 0 nor 1, so a read that writes nothing cannot pass.
        uint32_t value = 7;
        ASSERT_TRUE(registry_read_dword(ChatStore::kSettingsKey, u"Alerts", value));
        EXPECT_EQ(value, expected);
        EXPECT_EQ(store->alerts(), expected == 1);
        EXPECT_EQ(fill(FormMain::kMainMenu)[1].checked, expected == 1);
    }
}

TEST_F(FormMainTest, ExportTellsWhetherTheFileWasWritten) {
    receive(u"Anna", u"+79161234567", u"one", kMarch4);
    struct Case {
        bool blocked;
        const char16_t* key;
    };
    for (const Case c : {Case{true, u"MessagesNotSaved"}, Case{false, u"MessagesSaved"}}) {
        // host_path turns the expanded device path into a host path that std::filesystem can
        // touch.
        const std::filesystem::path file = *platform::Device::current().host_path(
            expand_path_macros(u"%my_documents%/Pellow.txt"));
        // The file is removed first. In the blocked case a directory takes its path, so the export
        // cannot write there.
        std::filesystem::remove_all(file);
        if (c.blocked) {
            std::filesystem::create_directories(file);
        }
        open();
        EXPECT_TRUE(fill(u"Export").empty());
        // The dialog must show the translated text for the outcome, not the bare key, and the file
        // exists only when the path was not blocked.
        EXPECT_EQ(form->dialog_text(), properties.translate(c.key));
        EXPECT_NE(form->dialog_text(), c.key) << "a text of the language";
        EXPECT_EQ(app().top_form(), &form->message_dialog());
        EXPECT_EQ(std::filesystem::is_regular_file(file), !c.blocked);
        drop_screens();
    }
}

}  // namespace

}  // namespace pellow
