/*
 * Tests the conversation screen FormChat on a fixture that receives and sends messages into a
 * store, opens a chat and drives the screen. Input comes in through the entry, keys, menus,
 * buttons, list selection, drags and turning the device. The tests check what the store, journal,
 * log, list rows and screen pixels show afterwards. The static `sms_size` is tested on its own for
 * the parts and capacity of an entry. Later tests count allocations or compare whole frames, so
 * that rows kept and bound to other messages, or filled ahead, show nothing stale and allocate
 * nothing.
 */
#include "sms/conversations/FormChat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/foundation/strings/Numbers.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Edit.h"
#include "framework/skin/elements/MultiNode.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/tree/Binding.h"
#include "sms/conversations/SMSItem.h"
#include "tests/sms/conversations/ChatScreenFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/ReboundRows.h"
#include "tests/support/ShownAgain.h"

namespace pellow {

using platform::FolderKind;

namespace {

WString repeated(const WString& unit, int count) {
    WString text;
    for (int i = 0; i < count; ++i) {
        text += unit;
    }
    return text;
}

// The cases show one part of 160 for text of the 7-bit set, then 153 per part (306, 459). One
// character outside that set gives 70, then 67 per part (134). An empty text is still one part.
TEST(SmsSize, PartsAndCapacityFollowTheAlphabet) {
    struct Case {
        const char* what;
        WString text;
        FormChat::SmsSize size;
    };
    const Case cases[] = {
        {"empty", u"", {1, 160}},
        {"160 Latin", repeated(u"a", 160), {1, 160}},
        {"161 Latin", repeated(u"a", 161), {2, 306}},
        {"307 Latin", repeated(u"a", 307), {3, 459}},
        {"one Cyrillic letter", u"Я", {1, 70}},
        {"70 with a Cyrillic letter", u"Я" + repeated(u"a", 69), {1, 70}},
        {"71 with a Cyrillic letter", u"Я" + repeated(u"a", 70), {2, 134}},
        {"euro and braces are 7-bit", u"€{}[]~^|\\" + repeated(u"a", 151), {1, 160}},
        {"Greek capitals and accents", u"ΔΩÉßü¿\r\n\f" + repeated(u"a", 151), {1, 160}},
        {"the grave accent is not", u"`", {1, 70}},
        {"nor a Greek small letter", u"α", {1, 70}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormChat::sms_size(c.text), c.size) << c.what;
    }
}

class FormChatTest : public ChatScreenFixture {
protected:
    // Returns an empty string after a failed lookup, so the test goes on to report its other
    // failures.
    WString symbols() {
        const Text* text = nullptr;
        EXPECT_TRUE(find_child_as(text, form(), u"symbols"));
        return text ? text->text : WString();
    }
    Button* button(const WString& id) {
        Button* found = nullptr;
        EXPECT_TRUE(find_child_as(found, form(), id));
        return found;
    }
    // A default click event on the named button; a missing button reaches `on_click` as null.
    void click(const WString& id) { form().on_click(button(id), ClickEvent{}); }
};

// The counter shows parts and characters left: 161 Latin letters take two parts of 306, leaving
// 145; six Cyrillic letters leave 70 - 6 = 64.
TEST_F(FormChatTest, CounterShowsPartsAndCharactersLeftAsTheEntryChanges) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    EXPECT_EQ(symbols(), u"1 SMS (160)");
    form().edit().set_text(repeated(u"a", 161));
    EXPECT_EQ(symbols(), u"2 SMS (145)");
    form().edit().set_text(u"Привет");
    EXPECT_EQ(symbols(), u"1 SMS (64)");
    // The typed text stays with the conversation.
    EXPECT_EQ(chat(0).unsent_text, u"Привет");
    // Backspace takes the last character, typing appends.
    form().on_key(KeyEvent{KeyCode::Backspace, true, true});
    // After the backspace took the final letter, the typed pair is appended at the end.
    form().on_text_input(u"ик");
    EXPECT_EQ(form().edit().get_text(), u"Привеик");
}

TEST_F(FormChatTest, ChatMenuFollowsNumberContactAndRecipients) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    // The Recipients and ShowContact entries carry their translated label after `=`, which changes
    // with the chat's state.
    const auto chat_menu = [&](const WChar* recipients, const WChar* contact) {
        return std::vector<WString>{u"Recipients=" + translate(recipients),
                                    u"CallBack",
                                    u"ShowContact=" + translate(contact),
                                    u"InsertContact",
                                    u"Templates",
                                    u"DeleteChat",
                                    u"Cancel"};
    };
    // A chat with no contact and no added recipients offers to add both.
    EXPECT_EQ(menu_names(u"Chat"), chat_menu(u"AddRecipients", u"AddContact"));

    // A contact id and a second recipient turn both labels to modify and view.
    chat(0).contact_id = 7;
    add_recipient(ContactRecord::from_number(u"+15550102"));
    form().refresh();
    EXPECT_EQ(menu_names(u"Chat"), chat_menu(u"ModifyRecipients", u"ViewContact"));

    // Without a number there is nothing to call back.
    chat(0).number.clear();
    std::vector<WString> without_number = chat_menu(u"ModifyRecipients", u"ViewContact");
    // Index 1 is CallBack.
    without_number.erase(without_number.begin() + 1);
    EXPECT_EQ(menu_names(u"Chat"), without_number);
    EXPECT_EQ(menu_names(u"DeleteChat"), (std::vector<WString>{u"ReallyDeleteChat", u"Cancel"}));
    EXPECT_EQ(menu_names(u"SMS"),
              (std::vector<WString>{u"DeleteSMS", u"Forward", u"Resend", u"Cancel"}));
}

TEST_F(FormChatTest, MenuCommandsReachTheList) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    // Recipients and the copy button both open the contact picker for many, InsertContact opens it
    // for one, and Templates opens the template picker; the calls are recorded in order.
    for (const WChar* command : {u"Recipients", u"InsertContact", u"Templates"}) {
        run_command(command);
    }
    click(u"btnCopy");
    EXPECT_EQ(main_.calls, (std::vector<WString>{u"contacts multiple", u"contacts single",
                                                 u"templates pick", u"contacts multiple"}));
    run_command(u"CallBack");
    EXPECT_NE(take_journal().find(" call +15550101\n"), std::string::npos);
}

TEST_F(FormChatTest, CopyLineNamesTheOtherRecipients) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    // The copy line stays hidden while the chat has only its own number.
    Button* copy = button(u"btnCopy");
    EXPECT_FALSE(copy->visible);

    add_recipient(ContactRecord::from_contact(u"Bob", u"+15550102", u"mobile", 3));
    add_recipient(ContactRecord::from_contact(u"Cy", u"+15550103", u"", 4));
    add_recipient(ContactRecord::from_number(u"+15550104"));
    form().refresh();
    EXPECT_TRUE(copy->visible);
    // Each recipient shows as name and number kind, as the name alone when the kind is empty, or
    // as the number when there is no name, joined by `; `.
    EXPECT_EQ(copy->text, translate(u"Copy") + u": Bob mobile; Cy; +15550104");

    // Closing leaves the screen without a chat and clears the flagged contacts.
    form().close();
    EXPECT_EQ(form().chat(), nullptr);
    EXPECT_TRUE(store().flagged_contacts().empty());
}

TEST_F(FormChatTest, SendPutsTheMessageInTheOutboxForEveryRecipient) {
    receive(u"", u"+15550101", u"hi");
    open(chat(0));
    add_recipient(ContactRecord::from_contact(u"Bob", u"+15550102", u"mobile", 3));
    // A name that is the number itself is not sent as a name.
    add_recipient(ContactRecord::from_contact(u"15550103", u"+15550103", u"", -1));
    // Clears the journal so the checks below see only what sending writes.
    take_journal();

    form().send();  // an empty entry sends nothing
    EXPECT_EQ(take_journal(), "");

    form().edit().set_text(u"see you at 5");
    form().send();
    // The entry is emptied after sending and the counter returns to its empty state.
    EXPECT_EQ(form().edit().get_text(), u"");
    EXPECT_EQ(symbols(), u"1 SMS (160)");
    EXPECT_NE(take_journal().find(" start \\Windows\\tmail.exe -RunInBKG\n"), std::string::npos);
    // Three recipients: the chat's own number and the two added ones.
    EXPECT_NE(take_log().find(u"send sms recipients:3 body:see you at 5"), std::u16string::npos);

    // The store is read again so that the sent message turns up in the chat of the own number.
    ASSERT_TRUE(store().update_chats(false));
    const size_t own = store().find_chat(chat_key(u"+15550101"));
    ASSERT_LT(own, store().chats().size());
    const Message& sent = chat(own).newest_message();
    EXPECT_EQ(sent.text, u"see you at 5");
    EXPECT_EQ(sent.folder, kOutboxFolder);
    // The recipient whose name is its number, without the plus, goes out with an empty name.
    EXPECT_EQ(
        sent.recipients,
        (std::vector<Party>{{u"", u"+15550101"}, {u"Bob", u"+15550102"}, {u"", u"+15550103"}}));
}

TEST_F(FormChatTest, DeletingAMessageErasesItEverywhere) {
    receive(u"", u"+15550101", u"first", kMarch4);
    receive(u"", u"+15550101", u"second", kMarch4 + kHour);
    open(chat(0));
    ChatEventRecorder events;
    // Selecting a row opens the message menu on top of the screen.
    form().on_select(&form().list(), 0);
    EXPECT_EQ(app_->top_form(), &form().menu());
    run_command(u"DeleteSMS");

    // A single event reaches the listeners, for index 0 of this chat.
    EXPECT_EQ(events.seen, (std::vector<ChatEventRecorder::Seen>{{6, 0, &chat(0)}}));
    EXPECT_EQ(form().list().count(), 1);
    ASSERT_EQ(chat(0).messages().size(), 1u);
    EXPECT_EQ(chat(0).messages()[0].text, u"second");
    // The store no longer holds it: a fresh reading finds the other only.
    store_.reset();
    form_.reset();
    ASSERT_EQ(store().chats().size(), 1u);
    ASSERT_EQ(chat(0).messages().size(), 1u);
    EXPECT_TRUE(store().load_message(chat(0).messages()[0]));
    EXPECT_EQ(chat(0).messages()[0].text, u"second");
}

// Chats are ordered with the newest first, so chat 0 is the conversation with the later messages.
TEST_F(FormChatTest, DeletingTheConversationRemovesItsMessagesAndRow) {
    receive(u"", u"+15550102", u"other", kMarch4);
    receive(u"", u"+15550101", u"first", kMarch4 + kHour);
    receive(u"", u"+15550101", u"second", kMarch4 + 2 * kHour);
    ASSERT_EQ(store().chats().size(), 2u);
    ASSERT_EQ(chat(0).number, u"+15550101");
    open(chat(0));
    ChatEventRecorder events;
    run_command(u"ReallyDeleteChat");

    // A single event, carrying no chat, reports the removed conversation; the form lets go of it
    // and is no longer on top.
    EXPECT_EQ(events.seen, (std::vector<ChatEventRecorder::Seen>{{3, 0, nullptr}}));
    EXPECT_EQ(form().chat(), nullptr);
    EXPECT_EQ(store().current_key(), u"");
    ASSERT_EQ(store().chats().size(), 1u);
    EXPECT_EQ(chat(0).number, u"+15550102");
    EXPECT_NE(app_->top_form(), &form());
    // A fresh reading still finds only the other conversation.
    store_.reset();
    form_.reset();
    ASSERT_EQ(store().chats().size(), 1u);
    EXPECT_EQ(chat(0).number, u"+15550102");
}

TEST_F(FormChatTest, ClosingANewConversationWithoutMessagesRemovesIt) {
    receive(u"", u"+15550102", u"other");
    // A new chat with no messages, put first.
    store().chats().insert(
        0, std::make_unique<Chat>(Chat::from_contact(ContactRecord::from_number(u"+15550109"))));
    open(chat(0));
    ChatEventRecorder events;
    // Closing a chat without messages removes it from the store and sends one event.
    click(u"btnClose");
    EXPECT_EQ(events.seen, (std::vector<ChatEventRecorder::Seen>{{3, 0, nullptr}}));
    ASSERT_EQ(store().chats().size(), 1u);

    // One with messages stays.
    open(chat(0));
    click(u"btnClose");
    EXPECT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(store().chats().size(), 1u);
    EXPECT_EQ(form().chat(), nullptr);
}

TEST_F(FormChatTest, ForwardCarriesTheTextToTheNextConversationResendToTheEntry) {
    receive(u"", u"+15550102", u"other", kMarch4);
    receive(u"", u"+15550101", u"first", kMarch4 + kHour);
    receive(u"", u"+15550101", u"meet at noon", kMarch4 + 2 * kHour);
    open(chat(0));
    // Row 1 is the newest message; its 12 characters leave 160 - 12 = 148.
    form().on_select(&form().list(), 1);
    run_command(u"Resend");
    EXPECT_EQ(form().edit().get_text(), u"meet at noon");
    EXPECT_EQ(symbols(), u"1 SMS (148)");

    form().edit().set_text(u"");
    // Forwarding row 0 closes the chat, opens the single contact picker and keeps the text in the
    // store.
    form().on_select(&form().list(), 0);
    run_command(u"Forward");
    EXPECT_EQ(form().chat(), nullptr);
    EXPECT_EQ(main_.calls, std::vector<WString>{u"contacts single"});
    EXPECT_EQ(store().forward_text, u"first");

    // Opening any chat takes the forwarded text into its entry and unsent text, and clears it from
    // the store.
    open(chat(1));
    EXPECT_EQ(form().edit().get_text(), u"first");
    EXPECT_EQ(chat(1).unsent_text, u"first");
    EXPECT_TRUE(store().forward_text.empty());
}

TEST_F(FormChatTest, InsertedTextIsAppendedToTheEntry) {
    receive(u"", u"+15550101", u"hi");
    store().chats().begin()[0]->unsent_text = u"Call ";
    open(chat(0));
    EXPECT_EQ(form().edit().get_text(), u"Call ");
    // Inserted text is appended to what the entry already holds and is then cleared from the
    // store.
    store().insert_text = u"Bob +15550102";
    form().load_entry();
    EXPECT_EQ(form().edit().get_text(), u"Call Bob +15550102");
    EXPECT_TRUE(store().insert_text.empty());
}

TEST_F(FormChatTest, RowsShowTheDayOnceTheTimeAndTheFolder) {
    receive(u"", u"+15550101", u"morning", kMarch4);
    sent({{u"", u"+15550101"}}, u"reply", kMarch4 + kHour);
    sent({{u"", u"+15550101"}}, u"next day www.ostrel.com", kMarch4 + 24 * kHour,
         FolderKind::Outbox);
    open(chat(0));
    run_frames();
    struct Row {
        bool day;
        int folder;
    };
    // The day shows on the first row and again where the date changes a day later; the icon frame
    // equals the message's folder value.
    const Row rows[] = {{true, kInboxFolder}, {false, kSentItemsFolder}, {true, kOutboxFolder}};
    for (int i = 0; i < 3; ++i) {
        const ListItem* item = form().list().item_at(i);
        ASSERT_NE(item, nullptr) << i;
        const Message& message = chat(0).messages()[static_cast<size_t>(i)];
        const Node* day_node = item->find_child(u"day_node");
        const Text* day = nullptr;
        const Text* time = nullptr;
        const MultiNode* icon = nullptr;
        ASSERT_TRUE(find_child_as(day, *item, u"day") && find_child_as(time, *item, u"time") &&
                    find_child_as(icon, *item, u"icon"));
        EXPECT_EQ(day_node->visible, rows[i].day) << i;
        if (rows[i].day) {
            EXPECT_EQ(day->text, message.date_text) << i;
        }
        EXPECT_EQ(time->text, message.time_text) << i;
        EXPECT_EQ(icon->current, rows[i].folder) << i;
    }
    EXPECT_NE(chat(0).messages()[0].date_text, chat(0).messages()[2].date_text);
}

// Rows the list keeps and binds to other messages, also of another
// conversation, show nothing of the ones they showed before: not their
// day, folder, smileys, links or lines.
TEST_F(FormChatTest, RowsBoundAgainShowOnlyTheirNewMessage) {
    const WString texts[] = {u"short", u"a smiley :) and www.ostrel.com",
                             repeated(u"a long message that wraps ", 6), u"call +15550199 ;)"};
    // Every third message is sent, to the outbox on odd `i` and to sent items otherwise; the rest
    // are received. Seven-hour gaps change the day every few messages.
    for (int i = 0; i < 40; ++i) {
        const int64_t at = kMarch4 + i * 7 * kHour;
        const WString& text = texts[i % 4];
        if (i % 3 == 0) {
            sent({{u"", u"+15550101"}}, text, at,
                 i % 2 ? FolderKind::Outbox : FolderKind::SentItems);
        } else {
            receive(u"", u"+15550101", text, at);
        }
    }
    // An hour older than the others, so this conversation sorts as chat 1.
    receive(u"", u"+15550102", u"the other conversation :D", kMarch4 - kHour);
    // Runs frames, paints and returns the screen's pixels for comparison.
    const auto draw = [&] {
        run_frames();
        app_->paint(screen_);
        return pixels_of(*screen_.surface());
    };
    open(chat(0));
    // At least three rows must be kept and bound again, and they must draw exactly as rows made
    // fresh.
    const ReboundRows rows = ReboundRows::of(form().list(), 0, 21, draw);
    EXPECT_GE(rows.kept, 3u);
    EXPECT_TRUE(rows.rebound == rows.fresh);

    // The rows of one conversation come back for another.
    form().set_chat(&chat(1));
    EXPECT_GE(form().list().spare_rows(), 3u);
    const std::vector<uint16_t> rebound = draw();
    form().list().set_provider(&form());
    form().set_chat(&chat(1));
    EXPECT_EQ(form().list().spare_rows(), 0u);
    EXPECT_TRUE(draw() == rebound);
}

// Once every message has been shown by every row, showing them again (rows
// kept by the list and bound to other messages) allocates nothing:
// scrolling a long conversation costs the program no memory.
TEST_F(FormChatTest, MessagesShownAgainAllocateNothing) {
    const WString texts[] = {u"short", u"a smiley :) and www.ostrel.com",
                             repeated(u"a long message that wraps ", 6), u"call +15550199 ;)"};
    for (int i = 0; i < 40; ++i) {
        receive(u"", u"+15550101", texts[i % 4], kMarch4 + i * 7 * kHour);
    }
    open(chat(0));
    run_frames();
    VList& list = form().list();
    // Scrolls to a row and runs three frames of 0.05 seconds each, so the list settles there.
    const auto show = [&](int first) {
        list.scroll_to(first);
        for (int frame = 0; frame < 3; ++frame) {
            app_->tick(0.05);
            app_->paint(screen_);
        }
    };
    // Every row shows every kind of message on the way.
    EXPECT_EQ(allocations_shown_again(40, show), 0u);
}

// The conversation's rows are made and filled ahead in the frames after it
// opens: the first pass through it, every row meeting messages, smileys and
// glyphs it never showed, allocates nothing either.
TEST_F(FormChatTest, MessagesShownTheFirstTimeAllocateNothing) {
    // The fifth text adds an accented letter and smileys no other text uses.
    const WString texts[] = {u"short", u"a smiley :) and www.ostrel.com",
                             repeated(u"a long message that wraps ", 6), u"call +15550199 ;)",
                             u"Qu\u00e9 tal? B-) 8-) :D"};
    for (int i = 0; i < 40; ++i) {
        receive(u"", u"+15550101", texts[i % 5], kMarch4 + i * 7 * kHour);
    }
    // Another conversation, of one-line messages, shown first: the rows the
    // list kept of it are filled for this one too. (It also grows the list's
    // own list of rows shown to the most there can be.)
    for (int i = 0; i < 30; ++i) {
        // Thirty older one-line messages sort this conversation as chat 1.
        receive(u"", u"+15550102", u"ok", kMarch4 - (30 - i) * kHour);
    }
    // Showing it first leaves kept rows that must then be filled for chat 0.
    open(chat(1));
    run_until_rows_prepared();
    open(chat(0));
    run_until_rows_prepared();
    VList& list = form().list();
    ASSERT_EQ(list.count(), 40);
    // Counting starts only after preparation; the scroll walks from the newest row to the oldest,
    // three frames at each.
    const AllocationCounter counter;
    for (int first = 39; first >= 0; --first) {
        list.scroll_to(first);
        for (int frame = 0; frame < 3; ++frame) {
            app_->tick(0.05);
            app_->paint(screen_);
        }
    }
    EXPECT_EQ(counter.count(), 0u);
}

// The rows on the screen while they are prepared are filled with other
// messages off screen and show their own again before the frame is drawn:
// every frame of the preparation looks as the screen does once it is done.
TEST_F(FormChatTest, PreparingTheRowsShownLeavesTheScreenAsItIs) {
    const WString texts[] = {u"short", u"a smiley :) and www.ostrel.com",
                             repeated(u"a long message that wraps ", 6), u"B-) 8-) :D"};
    for (int i = 0; i < 30; ++i) {
        receive(u"", u"+15550101", texts[i % 4], kMarch4 + i * 5 * kHour);
    }
    open(chat(0));
    // Frames in no time: nothing moves, no smiley turns to its next picture.
    // The corner where the application shows its frame statistics while
    // logging (frame times, whether the frame was drawn again) is left out.
    const auto frame = [&] {
        app_->tick(0.0);
        app_->paint(screen_);
        std::vector<uint16_t> pixels = pixels_of(*screen_.surface());
        const int width = screen_.surface()->width;
        for (int y = 0; y < 20; ++y) {
            std::fill_n(pixels.begin() + y * width, 160, uint16_t{0});
        }
        return pixels;
    };
    std::vector<std::vector<uint16_t>> frames;
    // Frames are taken until the rows are prepared, at most 2000, so the loop cannot run forever.
    while (frames.size() < 2000 && !form().rows_prepared()) {
        frames.push_back(frame());
    }
    ASSERT_TRUE(form().rows_prepared());
    // More than two frames shows the preparation spread over several frames, so the comparison
    // covers frames taken during it.
    EXPECT_GT(frames.size(), 2u);
    const std::vector<uint16_t> done = frame();
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_TRUE(frames[i] == done) << "frame " << i;
    }
}

TEST_F(FormChatTest, ScrollBarFollowsTheListAndDraggingItScrolls) {
    receive(u"", u"+15550101", u"only one");
    open(chat(0));
    run_frames();
    const Node* scroll = form().find_child(u"scroll");
    ASSERT_NE(scroll, nullptr);
    // One message fits, so no scroll bar shows.
    EXPECT_FALSE(scroll->visible);

    for (int i = 0; i < 30; ++i) {
        receive(u"", u"+15550101", u"more", kMarch4 + (i + 1) * kHour);
    }
    ASSERT_TRUE(store().update_chats(false));
    form().refresh();
    run_frames();
    EXPECT_TRUE(scroll->visible);
    Button* track = nullptr;
    const Node* thumb = form().find_child(u"scroll_indicator");
    ASSERT_TRUE(find_child_as(track, form(), u"scroll_button") && thumb);
    // The track starts at the height of the offset node, and the thumb is placed relative to it.
    const int offset = form().find_child(u"list_offset")->height;
    double start = 0.0;
    double end = 1.0;
    form().list().scroll_fraction(start, end);
    EXPECT_GT(start, 0.5);  // the newest message shows
    // Thumb edges are the list fractions of the track height rounded to the nearest pixel, e.g.
    // height 400 and start 0.6 give 240.
    const int top = static_cast<int>(std::floor(track->height * start + 0.5));
    const int bottom = static_cast<int>(std::floor(track->height * end + 0.5));
    EXPECT_EQ(track->y, offset);
    EXPECT_EQ(thumb->y, offset + top);
    EXPECT_EQ(thumb->height, bottom - top);

    // A drag at the track's top scrolls to the start of the list.
    DragEvent drag;
    drag.x = track->x;
    drag.y = track->y;
    form().on_drag(track, drag);
    run_frames();
    form().list().scroll_fraction(start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(thumb->y, offset);
}

// The device turns on its side and back while a conversation shows its
// newest message: that message stays whole in the list, however many of
// the messages fit either screen.
TEST_F(FormChatTest, TurningKeepsTheNewestMessageInView) {
    receive(u"", u"+15550101", u"message 0");
    open(chat(0));
    for (int count = 1; count <= 8; ++count) {
        if (count > 1) {
            receive(u"", u"+15550101", u"message " + format_int(count - 1).wide(),
                    kMarch4 + count * kHour);
            ASSERT_TRUE(store().update_chats(true));
        }
        run_until_rows_prepared();
        // One quarter turn and back; each turn resizes the screen before frames run.
        for (const int quarter_turns : {1, 0}) {
            ASSERT_TRUE(platform::change_display_orientation(quarter_turns));
            app_->ResolutionChanged();
            app_->set_fullscreen(get_screen_info().orientation);
            screen_.recreate(quarter_turns == 0 ? Size{480, 640} : Size{640, 480});
            run_frames();
            const VList& list = form().list();
            ASSERT_EQ(list.count(), count);
            // Walks the rows from the scroll position, adding their shown heights, to find the
            // newest row's top and bottom; both must lie inside the list's scroll borders.
            int top = static_cast<int>(list.scroll_position());
            int bottom = -1;
            for (const auto& row : list.rows()) {
                const int shown = static_cast<int>(row.shown_height);
                if (row.node->index == count - 1) {
                    bottom = top + shown;
                    break;
                }
                top += shown;
            }
            const std::string where =
                std::to_string(count) + " messages, turned " + std::to_string(quarter_turns);
            ASSERT_NE(bottom, -1) << where << ": the newest message is in the list";
            EXPECT_GE(top, list.scroll_border_min) << where;
            EXPECT_LE(bottom, list.height - list.scroll_border_max) << where;
        }
    }
}

TEST_F(FormChatTest, ArrivingMessageIsShownAndReadWhileTheScreenIsInFront) {
    // The first message is stored with a flag value of 0x1.
    receive(u"", u"+15550101", u"first", kMarch4, 0x1);
    open(chat(0));
    run_frames();
    receive(u"", u"+15550101", u"second", kMarch4 + kHour);
    // A message arriving while the screen is in front joins the list and leaves the chat with no
    // unread messages.
    ASSERT_TRUE(store().update_chats(true));
    EXPECT_EQ(form().list().count(), 2);
    EXPECT_EQ(chat(0).unread_count, 0);
    run_frames();
    EXPECT_NE(form().list().item_at(1), nullptr);

    // A new name shows in the title; events of other conversations are not
    // this screen's.
    chat(0).name = u"Amy";
    // A rename event for this chat updates the title and logs the new name with the number.
    store().notify(ChatEvent{ChatEvent::kChatRenamed, 0, &chat(0)});
    const Text* title = nullptr;
    ASSERT_TRUE(find_child_as(title, form(), u"title"));
    EXPECT_EQ(title->text, u"Amy");
    EXPECT_NE(take_log().find(u"FormChat :Amy +15550101\n"), std::u16string::npos);
    Chat other;
    // An event about another chat leaves the list as it is.
    store().notify(ChatEvent{ChatEvent::kMessageErased, 0, &other});
    EXPECT_EQ(form().list().count(), 2);
}

}  // namespace

}  // namespace pellow
