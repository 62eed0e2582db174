/*
 * Tests how the app opens and closes a native text edit bound to a NativeEditClient node. Opening
 * one takes the display from the game while the full-screen flag stays set. Closing gives the
 * display back unless the app is windowed. Typed characters reach the node once each through
 * set_edit_text, and host keystrokes go to the open edit or, with none open, to the modal form.
 * EditNode records every text pushed to it, so a test can count echoes.
 */
#include <gtest/gtest.h>

#include "framework/foundation/input/NativeEdit.h"
#include "framework/platform/display/HostEvents.h"
#include "tests/framework/foundation/app/AppFixture.h"

namespace foundation {

using namespace platform;

namespace {

// A client with a fixed rectangle and colours whose text, line mode and password flag are set by
// each test; set_edit_text never writes back into text.
class EditNode : public NativeEditClient {
public:
    Rect edit_rect() const override { return {10, 20, 200, 30}; }
    bool multi_line() const override { return multi; }
    bool password() const override { return secret; }
    WString edit_text() const override { return text; }
    Colour text_colour() const override { return {0, 0, 0}; }
    Colour background_colour() const override { return {255, 255, 255}; }
    // Every update is kept in order, so {"a", "ab"} shows two keystrokes each reported once with
    // the whole text so far.
    void set_edit_text(const WString& value) override { changes.push_back(value); }

    WString text;
    bool multi{true};
    bool secret{false};
    std::vector<WString> changes;
};

class TextEntryTest : public AppTest {
protected:
    // Runs before each test body, so every test starts with full screen set to 0 and, as the first
    // test asserts, with the game holding the display.
    TextEntryTest() { app().set_fullscreen(0); }
    EditNode node_;
};

}  // namespace

TEST_F(TextEntryTest, OpeningWindowsTheProgramAndClosingRestoresTheDisplay) {
    ASSERT_TRUE(game().has_display());
    node_.text = u"one\ntwo";
    app().show_native_edit(&node_, true);
    ASSERT_TRUE(app().get_native_edit());
    EXPECT_FALSE(game().has_display());
    EXPECT_FALSE(app().is_windowed());  // the mode flag stays full screen
    // The edit stores line breaks as CR LF, while reading back through the game gives plain LF
    // again: "one\ntwo" becomes "one\r\ntwo" and back.
    EXPECT_EQ(app().get_native_edit()->text(), u"one\r\ntwo");
    EXPECT_EQ(game().read_native_edit_text(), u"one\ntwo");
    drain();
    EXPECT_TRUE(node_.changes.empty());  // setting the text is not echoed back

    app().set_windowed(true);  // only the flags change during text entry
    EXPECT_FALSE(game().has_display());
    app().set_fullscreen(1);
    EXPECT_FALSE(game().has_display());

    // A null node closes the edit; the game regains the display and the app asks for a redraw.
    app().show_native_edit(nullptr, false);
    EXPECT_EQ(app().get_native_edit(), nullptr);
    EXPECT_TRUE(game().has_display());
    EXPECT_TRUE(app().needs_redraw(false));
}

// Closing while windowed leaves the game without the display and keeps the windowed flag.
TEST_F(TextEntryTest, ClosingWhileWindowedStaysWindowed) {
    app().set_windowed(true);
    app().show_native_edit(&node_, true);
    app().show_native_edit(nullptr, false);
    EXPECT_TRUE(app().is_windowed());
    EXPECT_FALSE(game().has_display());
}

TEST_F(TextEntryTest, TypingReachesTheNodeOnceAndUpdatesAreNotEchoed) {
    app().show_native_edit(&node_, true);
    NativeEdit& edit = *app().get_native_edit();
    edit.on_char(u'a');
    edit.on_char(u'b');
    drain();
    EXPECT_EQ(node_.changes, (std::vector<WString>{u"a", u"ab"}));

    node_.text = u"changed";
    // Showing the node that is already open updates the same NativeEdit object in place, so the
    // edit reference taken above still sees "changed", and changes keeps only its two typed
    // entries.
    app().show_native_edit(&node_, true);  // the same node with a new text
    drain();
    EXPECT_EQ(edit.text(), u"changed");
    EXPECT_EQ(node_.changes.size(), 2u);
}

TEST_F(TextEntryTest, HostTypingGoesToTheFocusedEditAndOtherwiseToTheProgram) {
    RecordingForm form;
    app().add_modal_form(&form, false, false);
    // The display backends' view of the program (a private base of GameBase).
    auto& host = game().host_input();

    app().show_native_edit(&node_, true);
    // With the edit open, the host character goes to the node and the form gets nothing.
    host.on_char(u'x');
    drain();
    EXPECT_EQ(node_.changes, (std::vector<WString>{u"x"}));
    EXPECT_TRUE(form.texts.empty());

    app().show_native_edit(nullptr, false);
    host.on_char(u'y');
    drain();
    // After closing, 'y' reaches the form and the node's count stays at 1.
    EXPECT_EQ(node_.changes.size(), 1u);
    EXPECT_EQ(form.texts, (std::vector<WString>{u"y"}));
}

TEST_F(TextEntryTest, PasswordNodesMaskTheirText) {
    node_.secret = true;
    node_.multi = false;
    app().show_native_edit(&node_, true);
    // A password node gets '*' as its mask, and multi set to false selects the single-line style.
    EXPECT_EQ(app().get_native_edit()->password_char(), u'*');
    EXPECT_EQ(app().get_native_edit()->style(), NativeEdit::kSingleLineStyle);
}

}  // namespace foundation
