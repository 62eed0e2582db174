// The conversation screen and its dialogs in Pellow's built skin, in each
// language: every button's text fits on its button, every named part lies
// on the 480 x 640 screen, and what a finger presses is at least 30 units
// (60 pixels) high. The alert's title sits in its panel's title band, and
// a message's link shows its last glyph whole, in either skin; a long
// message fills the screen and ends with an ellipsis, upright and turned.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "framework/foundation/app/ScreenInfo.h"
#include "framework/platform/state/SystemPower.h"
#include "framework/platform/text/Unicode.h"
#include "framework/skin/elements/Button.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/richtext/RichText.h"
#include "framework/skin/elements/richtext/RichTextFragment.h"
#include "framework/skin/elements/richtext/RichTextLayout.h"
#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/tree/Binding.h"
#include "sms/alert/FormAlert.h"
#include "sms/app/MessageDialog.h"
#include "sms/recipients/FormLink.h"
#include "sms/recipients/ShowParty.h"
#include "tests/sms/conversations/ChatScreenFixture.h"

namespace pellow {

namespace {

constexpr int kFingerPixels = 60;

class ChatSkinTest : public ChatScreenFixture {
protected:
    static void expect_on_screen(const Node& node, const std::string& where) {
        EXPECT_TRUE(node.x >= 0 && node.y >= 0 && node.x + node.width <= 480 &&
                    node.y + node.height <= 640)
            << where;
    }
    static void expect_fits(const Text& text, const std::string& where) {
        EXPECT_LE(text.font.measure(text.text, -1, nullptr).width, text.width)
            << where << ": " << platform::utf16_to_utf8(text.text);
    }
    // The button's text fits on it, and a finger can press it.
    static void expect_button(const Node& root, const WString& id, const std::string& where) {
        const std::string at = where + ", " + platform::utf16_to_utf8(id);
        const Button* button = nullptr;
        ASSERT_TRUE(find_child_as(button, root, id)) << at;
        expect_on_screen(*button, at);
        EXPECT_GE(button->height, kFingerPixels) << at;
        const Text* text = nullptr;
        if (find_child_as(text, *button, u"#text")) {
            expect_fits(*text, at);
        }
    }
    static void expect_caption(const Node& dialog, const std::string& where) {
        const Text* caption = nullptr;
        ASSERT_TRUE(find_child_as(caption, dialog, u"caption")) << where;
        expect_on_screen(*caption, where);
        expect_fits(*caption, where);
    }
};

TEST_F(ChatSkinTest, TextsFitAndEveryPartIsOnScreen) {
    receive(u"Amy", u"+15550101", u"Lunch at noon? www.ostrel.com", kMarch4);
    sent({{u"", u"+15550101"}}, u"Yes", kMarch4 + 200 * kHour);
    for (const WChar* language : {u"English.lng", u"Russian.lng"}) {
        const std::string where = platform::utf16_to_utf8(language);
        ASSERT_TRUE(properties_.load(WString(kFolder) + language));
        properties_.send_reload_skin();
        open(chat(0));
        add_recipient(ContactRecord::from_contact(u"Bob", u"+15550102", u"mobile", 3));
        form().refresh();
        run_frames();
        for (const WChar* id : {u"btnClose", u"btnMenu", u"btnSend", u"btnTitle", u"btnCopy"}) {
            expect_button(form(), id, where);
        }
        for (const WChar* id : {u"title", u"symbols", u"edit", u"list", u"scroll"}) {
            const Node* part = form().find_child(id);
            ASSERT_NE(part, nullptr) << where;
            expect_on_screen(*part, where + ", " + platform::utf16_to_utf8(id));
        }
        const Text* symbols = nullptr;
        ASSERT_TRUE(find_child_as(symbols, form(), u"symbols"));
        expect_fits(*symbols, where);
        for (int row = 0; row < 2; ++row) {
            const ListItem* item = form().list().item_at(row);
            ASSERT_NE(item, nullptr) << where;
            EXPECT_GE(item->height, kFingerPixels) << where;
            const Text* day = nullptr;
            ASSERT_TRUE(find_child_as(day, *item, u"day"));
            expect_fits(*day, where + ", day");
        }

        show_party(chat(0), form().link());
        run_frames();
        for (const WChar* id : {u"btnInstall", u"btnAbout", u"btnCancel"}) {
            expect_button(form().link(), id, where + ", offer");
        }
        expect_caption(form().link(), where + ", offer");
        form().link().on_click(form().link().cancel_button(), ClickEvent{});

        MessageDialog notice(properties_, nullptr, u"FormMessage");
        app_->add_modal_form(&notice, true, false);
        run_frames();
        expect_button(notice, u"btnOk", where + ", notice");
        expect_caption(notice, where + ", notice");
        form().close();
    }
}

// The new-message alert in both skins: the sender's name lies inside the
// panel's title band. Down a column between the title and the panel's right
// edge, every row the title spans has one colour, the band's, which differs
// from the panel's below it.
TEST_F(ChatSkinTest, TheAlertsTitleLiesInsideThePanelsTitleBand) {
    for (const WChar* skin : {u"default", u"dark"}) {
        const std::string where = platform::utf16_to_utf8(skin);
        ASSERT_TRUE(properties_.load_skin(WString(kFolder) + u"skins\\bin\\" + skin + u".skin",
                                          get_screen_info()))
            << where;
        FormAlert alert(properties_, nullptr);
        alert.title()->set_text(u"Costa Maria");
        app_->add_modal_form(&alert, true, false);
        run_frames();
        const platform::Surface& frame = *screen_.surface();
        const Node& panel = *alert.find_child(u"alert_panel");
        const Text& title = *alert.title();
        // Six units in from the panel's right edge: inside its stroke and,
        // from the title's first row down, inside its rounded corner.
        const int column = panel.x + panel.width - 12;
        ASSERT_GT(column, title.x + title.font.measure(title.text, -1, nullptr).width) << where;
        const uint16_t band = frame.row(title.y)[column];
        for (int y = title.y; y < title.y + title.height; ++y) {
            EXPECT_EQ(frame.row(y)[column], band) << where << ", row " << y - panel.y;
        }
        const Node& body = *alert.find_child(u"body");
        EXPECT_NE(frame.row(body.y)[column], band) << where << ": the panel below the band";
        app_->remove_modal_form(&alert, false);
    }
}

// The alert of a message too long for the screen, in both skins, upright
// and turned: the panel grows to use the screen's height and stays on it,
// and below the lines the body shows whole there is one ellipsis in the
// middle and no line cut through (whose ink would reach across the body).
TEST_F(ChatSkinTest, TheAlertOfALongMessageUsesTheScreenAndEndsWithAnEllipsis) {
    WString long_text;
    for (int i = 0; i < 12; ++i) {
        long_text += u"The train stopped between two stations and nobody told us anything. ";
    }
    struct Case {
        const char16_t* skin;
        int quarter_turns;
        Size screen;
    };
    const Case cases[] = {{u"default", 0, {480, 640}},
                          {u"default", 1, {640, 480}},
                          {u"dark", 0, {480, 640}},
                          {u"dark", 1, {640, 480}}};
    for (const Case& c : cases) {
        const std::string where =
            platform::utf16_to_utf8(c.skin) + " turned " + std::to_string(c.quarter_turns);
        ASSERT_TRUE(platform::change_display_orientation(c.quarter_turns)) << where;
        app_->ResolutionChanged();
        app_->set_fullscreen(get_screen_info().orientation);
        screen_.recreate(c.screen);
        ASSERT_TRUE(properties_.load_skin(WString(kFolder) + u"skins\\bin\\" + c.skin + u".skin",
                                          get_screen_info()))
            << where;
        FormAlert alert(properties_, nullptr);
        alert.title()->set_text(u"Costa Maria");
        alert.body()->set_text(long_text);
        app_->add_modal_form(&alert, true, false);
        run_frames();
        ASSERT_EQ(alert.width, c.screen.width) << where;
        const Node& panel = *alert.find_child(u"alert_panel");
        EXPECT_TRUE(panel.y >= 0 && panel.y + panel.height <= c.screen.height) << where;
        EXPECT_GE(panel.height, c.screen.height * 4 / 5) << where << ": the screen's height used";

        const RichText& body = *alert.body();
        const int whole = whole_lines_height(body.lines(), body.height);
        ASSERT_LT(whole, body.height) << where << ": the text goes on below";
        const platform::Surface& frame = *screen_.surface();
        const uint16_t paper = frame.row(body.y + body.height - 1)[body.x];
        const int middle = body.x + body.width / 2;
        int ink = 0;
        int stray = 0;
        for (int y = body.y + whole; y < body.y + body.height; ++y) {
            for (int x = body.x; x < body.x + body.width; ++x) {
                if (frame.row(y)[x] != paper) {
                    ++ink;
                    stray += std::abs(x - middle) >= 20 ? 1 : 0;
                }
            }
        }
        EXPECT_GT(ink, 0) << where << ": the ellipsis";
        EXPECT_EQ(stray, 0) << where << ": ink away from the middle, a line cut through";
        app_->remove_modal_form(&alert, false);
    }
}

// A link in a message (here a phone number), drawn in the skin's slanted
// link font, shows its last glyph whole in both skins: right of the link's
// advances, in the blank before the next word, the ink its last glyph leans
// past them is drawn.
TEST_F(ChatSkinTest, AMessagesLinkShowsItsLastGlyphWhole) {
    receive(u"Amy", u"+15550101", u"Call me on +15550188 if you can", kMarch4);
    for (const WChar* skin : {u"default", u"dark"}) {
        const std::string where = platform::utf16_to_utf8(skin);
        ASSERT_TRUE(properties_.load_skin(WString(kFolder) + u"skins\\bin\\" + skin + u".skin",
                                          get_screen_info()))
            << where;
        properties_.send_reload_skin();
        open(chat(0));
        run_frames();
        const VList& list = form().list();
        ASSERT_EQ(list.rows().size(), 1u) << where;
        const ListItem& row = *list.rows().front().node;
        const RichTextFragment* link = nullptr;
        for (const auto& child : row.find_child(u"body")->children) {
            if (const auto* piece = dynamic_cast<const RichTextFragment*>(child.get())) {
                link = piece;
            }
        }
        ASSERT_NE(link, nullptr) << where;
        ASSERT_EQ(link->text, u"+15550188") << where;
        const int lean = link->font.ink_overhang(link->text);
        ASSERT_GT(lean, 0) << where << ": the link font slants its last glyph";
        // The row's nodes lie in the row's own coordinates, the row at the
        // list's left and first top.
        const platform::Surface& frame = *screen_.surface();
        const int right = list.x + row.x + link->x + link->width;
        const int top = static_cast<int>(list.y + list.scroll_position()) + link->y;
        // The line's top row holds no ink: the row's background.
        const uint16_t background = frame.row(top)[right];
        int inked = 0;
        for (int y = top; y < top + link->height; ++y) {
            for (int x = right; x < right + lean; ++x) {
                inked += frame.row(y)[x] != background;
            }
        }
        EXPECT_GT(inked, 0) << where;
        form().close();
    }
}

}  // namespace

}  // namespace pellow
