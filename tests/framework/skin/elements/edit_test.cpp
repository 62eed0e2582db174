/*
 * Checks an Edit on a headless application. A tap opens one native text window over the edit, and
 * hiding or deleting the edit closes it. The window takes its wrap mode, text, colours and
 * password character from the edit. EditRecorder logs get_text() on each on_change, so the tests
 * can count change notices whether the text comes from the window, from on_text_input or from
 * set_text.
 */
#include "framework/skin/elements/Edit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/input/NativeEdit.h"
#include "framework/skin/elements/EditListener.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace skin {

namespace {

class EditRecorder : public EditListener {
public:
    void on_change(Edit* edit) override { texts.push_back(edit->get_text()); }
    std::vector<WString> texts;
};

// A screen of 240 x 300 with one edit at (10, 20), 220 x 30, on a headless
// application.
class EditTest : public AppTest {
protected:
    EditTest() {
        auto made = std::make_unique<Edit>();
        edit = made.get();
        // Placed in 240 x 300, these borders give x 10, y 20, width 240 - 10 - 10 = 220 and height
        // 300 - 20 - 250 = 30.
        edit->border_min = {10, 20};
        edit->border_max = {10, 250};
        edit->edit_listener = &recorder;
        root.insert_child(std::move(made), 0);
        root.place(240, 300);
    }

    void tap(Point at) {
        // A press and then a release at the same point make one tap.
        PointerEvent event{at.x, at.y, 0, 0, true, false};
        root.on_pointer_button(event);
        event.pressed = false;
        root.on_pointer_button(event);
    }
    // The offset of 5 keeps the tap inside the edit's rectangle.
    void tap_edit() { tap({edit->x + 5, edit->y + 5}); }

    EditRecorder recorder;  // outlives the edit
    Node root;
    Edit* edit{nullptr};
};

}  // namespace

TEST_F(EditTest, ATapOpensTextEntryOnceAndHidingClosesIt) {
    ASSERT_EQ(edit->edit_rect().width, 220);
    tap_edit();
    ASSERT_TRUE(edit->is_text_entry_open());
    NativeEdit* native = app().get_native_edit();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->rect(), (EditRect{10, 20, 220, 30}));
    EXPECT_EQ(native->lines(), EditLines::single);
    // One typed character and a caret moved to 0, so the second tap can be shown to leave both
    // alone.
    native->on_char(u'x');
    native->set_selection(0, 0);

    tap_edit();  // nothing more: the same window, text and caret
    EXPECT_EQ(app().get_native_edit(), native);
    EXPECT_EQ(native->text(), u"x");
    EXPECT_EQ(native->caret(), 0u);
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"x"}));

    root.set_visible(false);
    EXPECT_FALSE(edit->is_text_entry_open());
    EXPECT_EQ(app().get_edit_node(), nullptr);
    EXPECT_EQ(app().get_native_edit(), nullptr);
}

TEST_F(EditTest, TheNativeWindowTakesItsPlaceTextAndColoursFromTheEdit) {
    edit->wrap = true;
    edit->color = {10, 20, 30, 255};
    edit->background_color = {200, 210, 220, 255};
    edit->set_text(u"one\ntwo");
    tap_edit();
    NativeEdit* native = app().get_native_edit();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->lines(), EditLines::multi);
    // The window gets a CR LF line break where the edit holds a lone newline.
    EXPECT_EQ(native->text(), u"one\r\ntwo");
    EXPECT_EQ(native->text_colour(), (EditColour{10, 20, 30}));
    EXPECT_EQ(native->background_colour(), (EditColour{200, 210, 220}));

    root.place(240, 400);  // the edit grows by 100: the window follows
    // 130 is 400 - 20 - 250.
    EXPECT_EQ(native->rect(), (EditRect{10, 20, 220, 130}));
}

TEST_F(EditTest, EachChangeIsToldOnceWhicheverWayItArrives) {
    edit->on_text_input(u"a");  // text entry closed: no change
    EXPECT_TRUE(recorder.texts.empty());

    tap_edit();
    NativeEdit& native = *app().get_native_edit();
    for (const WChar unit : {u'h', u'i'}) {
        native.on_char(unit);  // the window reports its new text
        EXPECT_TRUE(edit->on_text_input(WString(1, unit)));
        // drain() runs the work the window queued before the next character; the two reports of
        // each character still give one notice.
        drain();
    }
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"h", u"hi"}));
    EXPECT_EQ(edit->text, u"hi");

    edit->set_text(u"set");  // the window follows without echoing it back
    drain();
    EXPECT_EQ(native.text(), u"set");
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"h", u"hi", u"set"}));
    edit->set_text(u"set");
    // Setting the same text again gives no notice.
    EXPECT_EQ(recorder.texts.size(), 3u);
}

TEST_F(EditTest, PasswordModeShowsTheMaskAndKeepsTheText) {
    edit->set_password(true);
    edit->set_text(u"abcde");
    // The shown text has one mask character per character of the real text.
    EXPECT_EQ(edit->text, u"*****");
    EXPECT_EQ(edit->get_text(), u"abcde");
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"abcde"}));

    edit->set_text(u"abcde");
    EXPECT_EQ(recorder.texts.size(), 1u);
    edit->set_text(u"vwxyz");  // the same mask, another text: a change
    EXPECT_EQ(recorder.texts, (std::vector<WString>{u"abcde", u"vwxyz"}));

    tap_edit();
    NativeEdit* native = app().get_native_edit();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->text(), u"vwxyz");
    EXPECT_EQ(native->password_char(), u'*');

    edit->set_password(false);
    EXPECT_EQ(edit->text, u"vwxyz");
    // Leaving password mode shows the real text again without a change notice.
    EXPECT_EQ(recorder.texts.size(), 2u);
}

TEST_F(EditTest, AnEditDestroyedWhileOpenClosesTextEntry) {
    tap_edit();
    ASSERT_NE(app().get_native_edit(), nullptr);
    // Deleting the open edit also clears the application's edit node and native window.
    root.delete_children();
    EXPECT_EQ(app().get_edit_node(), nullptr);
    EXPECT_EQ(app().get_native_edit(), nullptr);
}

}  // namespace skin
