/*
 * Tests NativeEdit, an editor that owns a child window of class Edit on a platform message queue
 * and keeps its own text, selection, caret, blink and scroll state. NativeEditTest sits on
 * QueueTest's virtual clock and recorded messages. It creates each edit under a parent window,
 * colours it and gives it focus, then drives it either directly through on_key, on_char and the
 * pointer handlers, or through messages sent to its window. Each text change notifies the parent
 * with one WM_COMMAND, which notifications() counts. Drawing tests compare surface pixels, and
 * tests of other scripts skip when no installed face covers their characters.
 */
#include "framework/foundation/input/NativeEdit.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/fonts/FallbackList.h"
#include "framework/platform/display/HostEvents.h"
#include "framework/platform/display/Surface.h"
#include "tests/framework/platform/window_messages/QueueFixture.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/TempDevice.h"
#include "tests/support/TestSurfaces.h"

namespace foundation {

namespace {

using platform::WindowHandle;

// One piece of input: a key press or release, or a typed unit.
struct Input {
    enum Kind { press, release, unit } kind;
    // For a press or release this is a host virtual-key number; for a typed input it is one UTF-16
    // unit.
    int value;
};

// These helpers build the rows of the input tables; feed sends presses and releases to on_key and
// units to on_char.
Input press(int key) {
    return {Input::press, key};
}
Input release(int key) {
    return {Input::release, key};
}
Input typed(char16_t unit) {
    return {Input::unit, unit};
}

// Short names for the host virtual keys the edit reacts to.
constexpr int kShift = platform::kVkShift;
constexpr int kLeft = platform::kVkLeft;
constexpr int kRight = platform::kVkRight;
constexpr int kUp = platform::kVkUp;
constexpr int kDown = platform::kVkDown;
constexpr int kHome = platform::kVkHome;
constexpr int kEnd = platform::kVkEnd;
constexpr int kBack = platform::kVkBack;
constexpr int kDelete = platform::kVkDelete;
constexpr int kReturn = platform::kVkReturn;

// EditColour is red, green, blue. Pure black and pure white are 0x0000 and 0xFFFF in the surface's
// 16-bit pixels, which the pixel checks compare against.
constexpr EditColour kBlack{0, 0, 0};
constexpr EditColour kWhite{255, 255, 255};
constexpr uint16_t kBlack565 = 0x0000;
constexpr uint16_t kWhite565 = 0xFFFF;

// A queue on a virtual clock, a parent window that records what it is sent,
// and a device of its own for the fonts' log.
class NativeEditTest : public platform::QueueTest {
protected:
    // Every edit gets a parent named Main, whose received messages the notification counter reads.
    NativeEditTest() { parent = make_window(u"Main"); }

    // Asserts that creation succeeded, then sets black text on white and gives focus, so key input
    // is taken and the caret is drawn. The default rectangle is 10,20 with size 120x40.
    void create(EditLines lines, EditRect rect = {10, 20, 120, 40}) {
        ASSERT_TRUE(edit.create(*queue, parent, rect, lines));
        edit.set_colours(kBlack, kWhite);
        edit.set_focus(true);
    }

    // An edit holding text with start .. end selected, and no notification
    // counted yet.
    void prepare(EditLines lines, WStringView text, int start, int end) {
        create(lines);
        edit.set_text(text);
        edit.set_selection(start, end);
        // Discards the notification from set_text so that each case counts only what its own
        // inputs cause.
        received.clear();
    }

    void feed(const std::vector<Input>& inputs) {
        for (const Input& input : inputs) {
            if (input.kind == Input::unit) {
                edit.on_char(static_cast<char16_t>(input.value));
            } else {
                edit.on_key(input.value, input.kind == Input::press);
            }
        }
    }

    // The edit-change notifications the parent received.
    int notifications() {
        int count = 0;
        for (const platform::Received& r : received_except_create()) {
            // Only WM_COMMAND counts; other messages the parent received after creation are
            // ignored.
            count += r.message == platform::WM_COMMAND ? 1 : 0;
        }
        return count;
    }

    // Measured in the fixture's Tahoma 10. The tap and pixel tests compare these widths with the
    // edit's caret positions, so they rely on the edit drawing in this same font.
    int width_of(WStringView text) const { return font.measure(text, -1, nullptr).width; }

    // Draws the edit over a patterned surface and returns the pixels.
    std::vector<uint16_t> drawn(int width = 160, int height = 80) {
        auto surface = patterned(width, height);
        // The surface starts patterned, so any pixel the edit paints, including the background,
        // shows up as changed.
        edit.draw(Canvas(surface.get()));
        return pixels_of(*surface);
    }

    TempDevice device;
    Font font = get_font(FontDesc(u"Tahoma", 10, 1));
    WindowHandle parent{};
    NativeEdit edit;
};

// to_control_text turns each lone LF into CRLF and keeps existing CRLF pairs. Both directions drop
// a CR that is not followed by LF, and from_control_text turns CRLF back into LF.
TEST(NativeEditTextTest, ControlTextHasCarriageReturnsAndProgramTextHasNone) {
    struct Case {
        const char* name;
        WString text, control, back;
    };
    const Case cases[] = {
        {"empty", u"", u"", u""},
        {"one line", u"abc", u"abc", u"abc"},
        {"line feeds", u"a\nb\n", u"a\r\nb\r\n", u"a\nb\n"},
        {"empty lines", u"\n\n", u"\r\n\r\n", u"\n\n"},
        {"already control text", u"a\r\nb", u"a\r\nb", u"a\nb"},
        {"lone carriage return", u"a\rb", u"ab", u"ab"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NativeEdit::to_control_text(c.text), c.control) << c.name;
        EXPECT_EQ(NativeEdit::from_control_text(c.control), c.back) << c.name;
    }
    // The leading CR is dropped, the first CR of CR CR LF is dropped and the following CRLF
    // becomes LF, and the trailing CR is dropped, giving "a\nb".
    EXPECT_EQ(NativeEdit::from_control_text(u"\ra\r\r\nb\r"), u"a\nb");
}

// Creation makes one child window of class Edit and keeps the given parent and rectangle. A second
// create on the same edit fails. An unknown parent handle makes create fail and leaves the handle
// none. destroy removes the window and resets the handle to none.
TEST_F(NativeEditTest, CreateMakesAChildEditWindowOnce) {
    EditRect rect{5, 6, 70, 30};
    ASSERT_TRUE(edit.create(*queue, parent, rect, EditLines::multi));
    WString class_name;
    ASSERT_TRUE(queue->window_class_name(edit.handle(), class_name));
    EXPECT_EQ(class_name, u"Edit");
    EXPECT_EQ(edit.parent(), parent);
    EXPECT_EQ(edit.rect(), rect);
    // The style is fixed by the line kind: the multi-line and single-line values are different.
    EXPECT_EQ(edit.style(), 0x50000044u);
    EXPECT_FALSE(edit.create(*queue, parent, rect, EditLines::single));

    NativeEdit single;
    EXPECT_FALSE(single.create(*queue, WindowHandle{999}, rect, EditLines::single));
    EXPECT_EQ(single.handle(), WindowHandle::none);
    ASSERT_TRUE(single.create(*queue, parent, rect, EditLines::single));
    EXPECT_EQ(single.style(), 0x50000080u);
    const WindowHandle window = single.handle();
    single.destroy();
    EXPECT_FALSE(queue->is_window(window));
    EXPECT_EQ(single.handle(), WindowHandle::none);
}

// The reader reads the edit inside its WM_COMMAND handler, which shows that each notification is
// sent after the text and caret are already updated. Trace: 'a' gives a|1 and 'b' gives ab|2. Left
// moves the caret to 1 without notifying. Backspace removes 'a', giving b|0. set_text gives xyz|0,
// with the caret at the start.
TEST_F(NativeEditTest, EachChangeNotifiesWithTheNewStateInPlace) {
    WString seen;
    const WindowHandle reader = queue->create_window(
        u"Reader", u"", [&](WindowHandle, uint32_t message, uintptr_t wparam, intptr_t lparam) {
            if (message == platform::WM_COMMAND) {
                EXPECT_EQ(wparam, uintptr_t{0x0300} << 16);
                EXPECT_EQ(lparam, static_cast<intptr_t>(edit.handle()));
                seen += edit.text() + u"|" + static_cast<char16_t>(u'0' + edit.caret()) + u" ";
            }
            return intptr_t{0};
        });
    ASSERT_TRUE(edit.create(*queue, reader, {0, 0, 50, 20}, EditLines::single));
    edit.on_char(u'a');
    edit.on_char(u'b');
    edit.on_key(kLeft, true);
    edit.on_key(kBack, true);
    edit.set_text(u"xyz");
    EXPECT_EQ(seen, u"a|1 ab|2 b|0 xyz|0 ");
}

// set_text notifies once and puts the caret at 0 with nothing selected. Setting the same text
// again does nothing at all, so even the selection survives. Password, move, colour and selection
// changes never notify.
TEST_F(NativeEditTest, SetTextNotifiesOnceAndOnlyWhenTheTextDiffers) {
    create(EditLines::multi);
    received.clear();
    edit.set_text(u"one\r\ntwo");
    EXPECT_EQ(notifications(), 1);
    EXPECT_EQ(received_except_create().front(),
              (platform::Received{parent, platform::WM_COMMAND, uintptr_t{0x0300} << 16,
                                  static_cast<intptr_t>(edit.handle())}));
    EXPECT_EQ(edit.text(), u"one\r\ntwo");
    EXPECT_EQ(edit.caret(), 0u);
    EXPECT_EQ(edit.selection_end(), 0u);

    edit.set_selection(2, 5);
    edit.set_text(u"one\r\ntwo");
    EXPECT_EQ(notifications(), 1);
    EXPECT_EQ(edit.selection_start(), 2u) << "nothing happens for the same text";

    edit.set_text(u"");
    EXPECT_EQ(notifications(), 2);

    edit.set_password_char(u'*');
    edit.move({0, 0, 30, 30});
    edit.set_colours(kWhite, kBlack);
    edit.set_selection(0, -1);
    EXPECT_EQ(notifications(), 2) << "only text changes notify";
}

// The expected caret is also checked as selection_start, so every case must end with nothing
// selected. A selection in either direction is replaced by typing, Backspace, Delete or Enter. A
// CRLF pair or a surrogate pair is removed as one unit. Enter inserts CRLF only in multi-line
// edits, which moves the caret by 2. Releases and control units change nothing. A surrogate pair
// typed as two units is one change, and a high surrogate followed by a non-surrogate is dropped.
// Caret keys trace 1, 0, 1, 0, 2, 2 (Up on the first line), then Down to column 2 of line two,
// index 6.
TEST_F(NativeEditTest, InputChangesTextAndNotifiesOncePerChange) {
    struct Case {
        const char* name;
        EditLines lines;
        WString text;
        int start, end;
        std::vector<Input> inputs;
        WString want;
        size_t caret;
        int notifications;
    };
    const Case cases[] = {
        {"typing", EditLines::single, u"", 0, 0, {typed(u'a'), typed(u'b')}, u"ab", 2, 2},
        {"typing replaces the selection",
         EditLines::single,
         u"hello",
         1,
         4,
         {typed(u'X')},
         u"hXo",
         2,
         1},
        {"typing over a backward selection",
         EditLines::single,
         u"hello",
         4,
         1,
         {typed(u'X')},
         u"hXo",
         2,
         1},
        {"backspace at the start", EditLines::single, u"abc", 0, 0, {press(kBack)}, u"abc", 0, 0},
        {"delete at the end", EditLines::single, u"abc", 3, 3, {press(kDelete)}, u"abc", 3, 0},
        {"backspace", EditLines::single, u"abc", 2, 2, {press(kBack)}, u"ac", 1, 1},
        {"delete", EditLines::single, u"abc", 1, 1, {press(kDelete)}, u"ac", 1, 1},
        {"backspace takes the selection",
         EditLines::single,
         u"abcd",
         1,
         3,
         {press(kBack)},
         u"ad",
         1,
         1},
        {"delete takes the selection",
         EditLines::single,
         u"abcd",
         3,
         1,
         {press(kDelete)},
         u"ad",
         1,
         1},
        {"a line break goes at once",
         EditLines::multi,
         u"a\r\nb",
         1,
         1,
         {press(kDelete)},
         u"ab",
         1,
         1},
        {"backspace over a line break",
         EditLines::multi,
         u"a\r\nb",
         3,
         3,
         {press(kBack)},
         u"ab",
         1,
         1},
        {"a surrogate pair goes at once",
         EditLines::single,
         u"x\U0001F600",
         3,
         3,
         {press(kBack)},
         u"x",
         1,
         1},
        {"enter in one line is ignored",
         EditLines::single,
         u"ab",
         1,
         1,
         {press(kReturn)},
         u"ab",
         1,
         0},
        {"enter starts a line", EditLines::multi, u"ab", 1, 1, {press(kReturn)}, u"a\r\nb", 3, 1},
        {"enter replaces the selection",
         EditLines::multi,
         u"abc",
         0,
         2,
         {press(kReturn)},
         u"\r\nc",
         2,
         1},
        {"releases do nothing",
         EditLines::multi,
         u"ab",
         1,
         1,
         {release(kBack), release(kDelete), release(kReturn)},
         u"ab",
         1,
         0},
        {"control characters are not typed",
         EditLines::multi,
         u"ab",
         1,
         1,
         {typed(8), typed(9), typed(10), typed(13), typed(27), typed(127)},
         u"ab",
         1,
         0},
        {"a surrogate pair is typed as one change",
         EditLines::single,
         u"",
         0,
         0,
         {typed(0xD83D), typed(0xDE00)},
         u"\U0001F600",
         2,
         1},
        {"a high surrogate alone is dropped",
         EditLines::single,
         u"",
         0,
         0,
         {typed(0xD83D), typed(u'a')},
         u"a",
         1,
         1},
        {"caret keys change nothing",
         EditLines::multi,
         u"ab\r\nab",
         1,
         1,
         {press(kLeft), press(kRight), press(kHome), press(kEnd), press(kUp), press(kDown)},
         u"ab\r\nab",
         6,
         0},
    };
    for (const Case& c : cases) {
        // The edit is destroyed first because create fails on an edit that already has a window.
        edit.destroy();
        prepare(c.lines, c.text, c.start, c.end);
        feed(c.inputs);
        EXPECT_EQ(edit.text(), c.want) << c.name;
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.selection_start(), c.caret) << c.name;
        EXPECT_EQ(notifications(), c.notifications) << c.name;
    }
}

TEST_F(NativeEditTest, CaretKeysMoveAndShiftExtendsTheSelection) {
    struct Case {
        const char* name;
        EditLines lines;
        WString text;
        int start, end;
        std::vector<Input> inputs;
        size_t anchor, caret;
    };
    const EditLines one = EditLines::single;
    const EditLines many = EditLines::multi;
    // Left or Right on a selection collapses it to its start or end. Shift keeps the anchor and
    // moves only the caret, until Shift is released. Up and Down keep a goal column across short
    // lines. In "abcd\r\nx\r\nabcd" the caret at 3 goes to 7, the end of "x", and then to 9+3=12.
    // A single-line edit ignores Up and Down.
    const Case cases[] = {
        {"left", one, u"abc", 2, 2, {press(kLeft)}, 1, 1},
        {"left at the start stays", one, u"abc", 0, 0, {press(kLeft)}, 0, 0},
        {"right at the end stays", one, u"abc", 3, 3, {press(kRight)}, 3, 3},
        {"left collapses to the selection's start", one, u"abcd", 1, 3, {press(kLeft)}, 1, 1},
        {"right collapses to the selection's end", one, u"abcd", 3, 1, {press(kRight)}, 3, 3},
        {"left steps over a line break", many, u"a\r\nb", 3, 3, {press(kLeft)}, 1, 1},
        {"right steps over a surrogate pair", one, u"\U0001F600b", 0, 0, {press(kRight)}, 2, 2},
        {"home and end of one line", one, u"abc", 1, 1, {press(kEnd)}, 3, 3},
        {"home goes to the line's start", many, u"ab\r\ncd", 5, 5, {press(kHome)}, 4, 4},
        {"end goes to the line's end", many, u"ab\r\ncd", 0, 0, {press(kEnd)}, 2, 2},
        {"shift left extends",
         one,
         u"abcd",
         2,
         2,
         {press(kShift), press(kLeft), press(kLeft)},
         2,
         0},
        {"shift released ends extending",
         one,
         u"abcd",
         2,
         2,
         {press(kShift), press(kLeft), release(kShift), press(kLeft)},
         1,
         1},
        {"shift end", many, u"ab\r\ncd", 0, 0, {press(kShift), press(kEnd)}, 0, 2},
        {"shift right past a selection's end",
         one,
         u"abcd",
         0,
         2,
         {press(kShift), press(kRight)},
         0,
         3},
        {"down keeps the column", many, u"ab\r\nab", 1, 1, {press(kDown)}, 5, 5},
        {"up keeps the column", many, u"ab\r\nab", 5, 5, {press(kUp)}, 1, 1},
        {"down on the last line stays", many, u"ab\r\nab", 5, 5, {press(kDown)}, 5, 5},
        {"up on the first line stays", many, u"ab\r\nab", 1, 1, {press(kUp)}, 1, 1},
        {"a short line keeps the goal column",
         many,
         u"abcd\r\nx\r\nabcd",
         3,
         3,
         {press(kDown), press(kDown)},
         12,
         12},
        {"shift down selects across lines",
         many,
         u"ab\r\nab",
         1,
         1,
         {press(kShift), press(kDown)},
         1,
         5},
        {"up and down are not one line's", one, u"abc", 1, 1, {press(kUp), press(kDown)}, 1, 1},
    };
    // Each case checks that the text is unchanged and nothing was notified, so caret movement
    // never counts as an edit.
    for (const Case& c : cases) {
        edit.destroy();
        prepare(c.lines, c.text, c.start, c.end);
        // Releases Shift so that every case starts with Shift up.
        edit.on_key(kShift, false);
        feed(c.inputs);
        EXPECT_EQ(edit.text(), c.text) << c.name;
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.selection_start(), std::min(c.anchor, c.caret)) << c.name;
        EXPECT_EQ(edit.selection_end(), std::max(c.anchor, c.caret)) << c.name;
        EXPECT_EQ(notifications(), 0) << c.name;
    }
}

// on_key returns whether the edit takes the key, and it gives the same answer for press and
// release. A single-line edit does not take Up, Down or Enter, and neither kind takes F1 or
// Escape.
TEST_F(NativeEditTest, KeysTakenDependOnTheKind) {
    struct Case {
        const char* name;
        int key;
        bool single, multi;
    };
    const Case cases[] = {
        {"shift", kShift, true, true},
        {"left", kLeft, true, true},
        {"home", kHome, true, true},
        {"backspace", kBack, true, true},
        {"delete", kDelete, true, true},
        {"up", kUp, false, true},
        {"down", kDown, false, true},
        {"enter", kReturn, false, true},
        {"soft key", platform::kVkF1, false, false},
        {"escape", platform::kVkEscape, false, false},
    };
    NativeEdit single;
    NativeEdit multi;
    ASSERT_TRUE(single.create(*queue, parent, {0, 0, 50, 20}, EditLines::single));
    ASSERT_TRUE(multi.create(*queue, parent, {0, 0, 50, 20}, EditLines::multi));
    for (const Case& c : cases) {
        EXPECT_EQ(single.on_key(c.key, true), c.single) << c.name;
        EXPECT_EQ(single.on_key(c.key, false), c.single) << c.name;
        EXPECT_EQ(multi.on_key(c.key, true), c.multi) << c.name;
        EXPECT_EQ(multi.on_key(c.key, false), c.multi) << c.name;
    }
}

// The start is the anchor and the end is the caret. An end of -1 or past the text means the end of
// the text. A start of -1 removes the selection but keeps the caret. A position inside a CRLF or a
// surrogate pair moves back to the start of the pair, so 2 in "a\r\nb" becomes 1.
TEST_F(NativeEditTest, SetSelectionFollowsTheControlsRules) {
    struct Case {
        const char* name;
        WString text;
        int start, end;
        size_t anchor, caret;
    };
    const Case cases[] = {
        {"forward", u"abcd", 1, 3, 1, 3},
        {"backward: caret at end", u"abcd", 3, 1, 3, 1},
        {"everything", u"abcd", 0, -1, 0, 4},
        {"past the end", u"abcd", 2, 99, 2, 4},
        {"no selection keeps the caret", u"abcd", -1, 0, 3, 3},
        {"inside a line break", u"a\r\nb", 2, 2, 1, 1},
        {"inside a surrogate pair", u"\U0001F600", 0, 1, 0, 0},
    };
    create(EditLines::multi);
    for (const Case& c : cases) {
        edit.set_text(c.text);
        // Each case starts from a known selection, so the "no selection" row keeps caret 3.
        edit.set_selection(1, 3);
        edit.set_selection(c.start, c.end);
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.selection_start(), std::min(c.anchor, c.caret)) << c.name;
        EXPECT_EQ(edit.selection_end(), std::max(c.anchor, c.caret)) << c.name;
    }
}

TEST_F(NativeEditTest, PointerPlacesTheCaretAndDragSelects) {
    create(EditLines::multi, {10, 20, 120, 40});
    edit.set_focus(false);
    edit.set_text(u"hello\r\nab");
    // The caret is at 0 and focus is off, so this point is the text's top left in surface
    // coordinates.
    const Point origin = edit.caret_point();  // the text's top left: the caret is at 0
    const int height = font.measure(u"", -1, nullptr).height;
    // One pixel left of the end of "he", and 2 pixels into the first line, so the nearest boundary
    // is index 2.
    const Point near_he{origin.x + width_of(u"he") - 1, origin.y + 2};

    EXPECT_FALSE(edit.on_pointer_down({9, 25})) << "left of the rectangle";
    EXPECT_FALSE(edit.on_pointer_down({50, 60})) << "below the rectangle";
    EXPECT_FALSE(edit.has_focus());
    // A release is only taken if the press before it was taken.
    EXPECT_FALSE(edit.on_pointer_up(near_he)) << "no press was taken";

    EXPECT_TRUE(edit.on_pointer_down(near_he));
    EXPECT_TRUE(edit.has_focus());
    EXPECT_EQ(edit.caret(), 2u);
    EXPECT_TRUE(edit.on_pointer_up(near_he));
    EXPECT_EQ(edit.selection_end(), 2u);

    // Dragging to the second line, far right, selects up to its end.
    EXPECT_TRUE(edit.on_pointer_down({origin.x, origin.y + 2}));
    // Past the end of "ab" on the second line, so the caret goes to that line's end, index 9, the
    // whole text.
    edit.on_pointer_move({origin.x + 200, origin.y + height + 2});
    EXPECT_EQ(edit.selection_start(), 0u);
    EXPECT_EQ(edit.caret(), 9u);
    EXPECT_TRUE(edit.on_pointer_up({origin.x + 200, origin.y + height + 2}));
    edit.on_pointer_move(near_he);
    EXPECT_EQ(edit.caret(), 9u) << "moves after the release select nothing";

    // Shift and a press extend the selection from where it started.
    edit.set_selection(1, 1);
    edit.on_key(kShift, true);
    // The point lies past the end of "hello", so the caret goes to the end of the first line, 5,
    // and the anchor stays at 1.
    EXPECT_TRUE(edit.on_pointer_down({origin.x + width_of(u"hello") + 3, origin.y + 2}));
    EXPECT_EQ(edit.selection_start(), 1u);
    EXPECT_EQ(edit.caret(), 5u);
    EXPECT_EQ(notifications(), 1) << "only the set_text";
}

// Messages sent to the edit's own window reach the same handlers. x and y are typed, Left puts the
// caret at 1, the key-up is ignored, and Backspace deletes x. That leaves "y" and three
// notifications.
TEST_F(NativeEditTest, ItsWindowTakesInputMessages) {
    create(EditLines::single, {10, 20, 120, 40});
    received.clear();
    queue->post(edit.handle(), platform::WM_CHAR, u'x');
    queue->post(edit.handle(), platform::WM_CHAR, u'y');
    queue->post(edit.handle(), platform::WM_KEYDOWN, kLeft);
    queue->post(edit.handle(), platform::WM_KEYUP, kLeft);
    queue->post(edit.handle(), platform::WM_KEYDOWN, kBack);
    platform::Message message;
    while (queue->peek(message, platform::PeekMode::remove)) {
        queue->dispatch(message);
    }
    EXPECT_EQ(edit.text(), u"y");
    EXPECT_EQ(notifications(), 3);

    // Pointer messages carry the point in the edit's own coordinates.
    queue->send(edit.handle(), platform::WM_LBUTTONDOWN, 0, platform::make_point_lparam(60, 5));
    queue->send(edit.handle(), platform::WM_LBUTTONUP, 0, platform::make_point_lparam(60, 5));
    // x=60 lies past the end of "y", so the caret goes to 1; x=0 puts it before the text.
    EXPECT_EQ(edit.caret(), 1u);
    queue->send(edit.handle(), platform::WM_LBUTTONDOWN, 0, platform::make_point_lparam(0, 5));
    EXPECT_EQ(edit.caret(), 0u);

    // A window destroyed from outside leaves an edit that tells no one.
    queue->destroy_window(edit.handle());
    EXPECT_EQ(edit.handle(), WindowHandle::none);
    edit.on_char(u'z');
    // The caret was at 0, so 'z' goes before 'y'. The edit keeps working without a window, but
    // nothing is notified.
    EXPECT_EQ(edit.text(), u"zy");
    EXPECT_EQ(notifications(), 3);
}

// The password character changes only the drawing. Masked "abc" draws exactly like plain "***",
// the stored text stays "abc", and 0 turns masking off again.
TEST_F(NativeEditTest, PasswordCharacterMasksTheDrawing) {
    const EditRect rect{10, 10, 120, 30};
    create(EditLines::single, rect);
    edit.set_focus(false);
    edit.set_text(u"abc");
    const std::vector<uint16_t> plain = drawn();
    edit.set_password_char(u'*');
    EXPECT_EQ(edit.text(), u"abc");
    const std::vector<uint16_t> masked = drawn();
    EXPECT_NE(masked, plain);
    edit.set_password_char(0);
    edit.set_text(u"***");
    EXPECT_EQ(drawn(), masked);
    edit.set_text(u"abc");
    EXPECT_EQ(drawn(), plain);
}

// For each case, the pixels that must change are those in the intersection of the rectangle, the
// clip and the 160x80 surface. Any change outside it, or any pixel inside it left unchanged,
// fails. The text is long enough to overflow the rectangle, so the bottom cut is checked too.
TEST_F(NativeEditTest, DrawingStaysInsideTheRectangleAndTheClip) {
    struct Case {
        const char* name;
        EditRect rect;
        Point clip_top_left, clip_bottom_right;
    };
    const Case cases[] = {
        {"inside", {10, 20, 100, 30}, {0, 0}, {160, 80}},
        {"clip cuts the right and bottom", {10, 20, 100, 30}, {0, 0}, {60, 35}},
        {"clip cuts the left and top", {10, 20, 100, 30}, {40, 30}, {160, 80}},
        {"off the surface's edge", {120, 60, 100, 30}, {0, 0}, {160, 80}},
    };
    for (const Case& c : cases) {
        edit.destroy();
        create(EditLines::multi, c.rect);
        // Colours with the solid bit, which the pattern never has.
        edit.set_colours({8, 4, 8}, kWhite);
        edit.set_text(u"some words that wrap\r\nover lines and past the bottom\r\nof it");
        edit.set_selection(2, 30);
        auto surface = patterned(160, 80);
        const std::vector<uint16_t> before = pixels_of(*surface);
        edit.draw(Canvas(surface.get(), c.clip_top_left, c.clip_bottom_right));
        const int left = std::max(c.rect.x, c.clip_top_left.x);
        const int top = std::max(c.rect.y, c.clip_top_left.y);
        // In the last case the rectangle reaches 220,90, so the surface's own edges limit the
        // region to 160,80.
        const int right = std::min({c.rect.x + c.rect.width, c.clip_bottom_right.x, 160});
        const int bottom = std::min({c.rect.y + c.rect.height, c.clip_bottom_right.y, 80});
        int outside = 0, untouched = 0;
        for (int y = 0; y < 80; ++y) {
            for (int x = 0; x < 160; ++x) {
                const bool changed = surface->row(y)[x] != before[y * 160 + x];
                const bool inside = x >= left && x < right && y >= top && y < bottom;
                outside += changed && !inside ? 1 : 0;
                untouched += !changed && inside ? 1 : 0;
            }
        }
        EXPECT_EQ(outside, 0) << c.name;
        EXPECT_EQ(untouched, 0) << c.name << ": the background covers all of it";
    }
}

// Selected text is drawn as a block in the text colour, so the top-left pixel of the first dot is
// white when unselected and black when selected. One pixel past the dot's width stays white.
TEST_F(NativeEditTest, SelectionIsDrawnInInvertedColours) {
    create(EditLines::single, {0, 0, 100, 20});
    edit.set_focus(false);
    // Full stops leave the top of their line blank.
    edit.set_text(u"...");
    const Point origin = edit.caret_point();
    auto surface = platform::create_surface(100, 20);
    const Point top_left_of_first{origin.x, origin.y};
    edit.draw(Canvas(surface.get()));
    EXPECT_EQ(surface->row(top_left_of_first.y)[top_left_of_first.x], kWhite565);
    edit.set_selection(0, 1);
    edit.draw(Canvas(surface.get()));
    EXPECT_EQ(surface->row(top_left_of_first.y)[top_left_of_first.x], kBlack565);
    const int past = origin.x + width_of(u".") + 1;
    EXPECT_EQ(surface->row(top_left_of_first.y)[past], kWhite565) << "the rest is not selected";
}

// With focus, the only pixels that change are the caret's: a one-pixel column at caret_point that
// is one line tall. On the virtual clock the caret hides after kBlinkMs and shows again after
// another kBlinkMs.
TEST_F(NativeEditTest, CaretShowsWhileFocusedAndBlinksWithTheClock) {
    create(EditLines::single, {0, 0, 100, 20});
    // Blanks, so that no glyph shares the caret's column.
    edit.set_text(u"  ");
    edit.set_selection(1, 1);
    edit.set_focus(false);
    const std::vector<uint16_t> without = drawn(100, 20);
    edit.set_focus(true);
    const std::vector<uint16_t> with = drawn(100, 20);

    const Point caret = edit.caret_point();
    const int height = font.measure(u"", -1, nullptr).height;
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 100; ++x) {
            const bool on_caret = x == caret.x && y >= caret.y && y < caret.y + height;
            EXPECT_EQ(with[y * 100 + x] != without[y * 100 + x], on_caret) << x << ", " << y;
        }
    }
    time->advance(NativeEdit::kBlinkMs);
    EXPECT_EQ(drawn(100, 20), without);
    time->advance(NativeEdit::kBlinkMs);
    EXPECT_EQ(drawn(100, 20), with);
    time->advance(NativeEdit::kBlinkMs);
    // At three blink periods the caret would be hidden, but moving it restarts the blink with the
    // caret shown.
    edit.on_key(kRight, true);
    edit.on_key(kLeft, true);
    EXPECT_EQ(drawn(100, 20), with) << "moving the caret shows it again";
}

// A single-line edit scrolls sideways. End brings the end of the text within 4 pixels of the right
// edge. After Backspace the caret keeps the same x, because the remaining text is still wider than
// the edit and the scroll shrinks by the deleted width. Home scrolls back to 0.
TEST_F(NativeEditTest, SingleLineScrollsSidewaysToKeepTheCaretInView) {
    const EditRect rect{0, 0, 40, 20};
    create(EditLines::single, rect);
    edit.set_text(u"the quick brown fox jumps over");
    EXPECT_EQ(edit.scroll_x(), 0);
    edit.on_key(kEnd, true);
    EXPECT_GT(edit.scroll_x(), 0);
    const int edge = edit.caret_point().x;
    EXPECT_LT(edge, rect.width);
    EXPECT_GE(edge, rect.width - 4) << "the end of the text at the right edge";
    edit.on_key(kBack, true);
    EXPECT_EQ(edit.caret_point().x, edge) << "the text still fills the edit";
    edit.on_key(kHome, true);
    EXPECT_EQ(edit.scroll_x(), 0);
    EXPECT_TRUE(rect.contains(edit.caret_point()));
}

TEST_F(NativeEditTest, MultiLineScrollsByLinesToKeepTheCaretInView) {
    const int height = font.measure(u"", -1, nullptr).height;
    // Two lines of height fit fully; the extra 2 pixels are not enough for a third.
    const EditRect rect{0, 0, 100, 2 * height + 2};
    create(EditLines::multi, rect);
    edit.set_text(u"1\r\n2\r\n3\r\n4\r\n5");
    edit.set_selection(0, -1);
    EXPECT_EQ(edit.first_visible_line(), 3u);
    EXPECT_TRUE(rect.contains(edit.caret_point()));
    edit.on_key(kUp, true);
    EXPECT_EQ(edit.first_visible_line(), 3u);
    edit.on_key(kUp, true);
    EXPECT_EQ(edit.first_visible_line(), 2u);
    edit.on_key(kBack, true);
    edit.on_key(kBack, true);
    EXPECT_EQ(edit.text(), u"1\r\n2\r\n4\r\n5");
    EXPECT_EQ(edit.first_visible_line(), 1u);
    edit.move({0, 0, 100, 10 * height});
    EXPECT_EQ(edit.first_visible_line(), 0u) << "everything fits";

    // Typed text wraps at the rectangle's width.
    edit.move(rect);
    edit.set_text(u"");
    // Eight groups of "wwww " with no line breaks; any extra lines can only come from wrapping at
    // the rectangle's width.
    for (int i = 0; i < 40; ++i) {
        edit.on_char(i % 5 == 4 ? u' ' : u'w');
    }
    EXPECT_GT(edit.first_visible_line(), 0u);
    EXPECT_TRUE(rect.contains(edit.caret_point()));
}

// Whether an installed face has the character; without the font packages
// the edit still works, but the tests of other scripts have nothing to see.
bool face_installed_for(char32_t code_point) {
    // find gives a negative result when no face in the fallback list for Tahoma 10 covers the code
    // point.
    return FallbackList(FontDesc(u"Tahoma", 10, 1)).find(code_point) >= 0;
}

// Skips the calling test and prints the code point in hex.
#define SKIP_WITHOUT_INSTALLED_FACE_FOR(code_point)                                \
    if (!face_installed_for(code_point)) {                                         \
        GTEST_SKIP() << "no installed face has U+" << std::hex << int(code_point); \
    }

// Shin, lamed, vav, final mem: a Hebrew word typed from right to left.
const WString kHebrewWord = u"\u05E9\u05DC\u05D5\u05DD";

// Caret keys and deletion treat a grapheme cluster as one unit. "marked" is three units, and
// "thumb" is two surrogate pairs, four units. The Arabic letter with its mark and each Devanagari
// syllable are two units each. A caret placed inside a cluster moves to its start. Right goes
// through the Hebrew word in stored order, one letter per press, even though the word is drawn
// right to left.
TEST_F(NativeEditTest, CaretKeysStepOverWholeClusters) {
    SKIP_WITHOUT_INSTALLED_FACE_FOR(U'\U0001F44D');
    SKIP_WITHOUT_INSTALLED_FACE_FOR(U'\u05E9');
    SKIP_WITHOUT_INSTALLED_FACE_FOR(U'\u0915');
    const WString marked = u"e\u0301\u0323x";                // e, acute, dot below, x
    const WString thumb = u"\U0001F44D\U0001F3FDx";          // thumbs up, skin tone, x
    const WString arabic = u"\u0628\u064E\u0627\u0628";      // beh with fatha, alef, beh
    const WString devanagari = u"\u0915\u093F\u0924\u093E";  // two syllables
    struct Case {
        const char* name;
        WString text;
        int start;
        std::vector<Input> inputs;
        WString want;
        size_t anchor, caret;
    };
    const Case cases[] = {
        {"right over a base and its marks", marked, 0, {press(kRight)}, marked, 3, 3},
        {"left over a base and its marks", marked, 3, {press(kLeft)}, marked, 0, 0},
        {"right over an emoji with a skin tone", thumb, 0, {press(kRight)}, thumb, 4, 4},
        {"left over an emoji with a skin tone", thumb, 4, {press(kLeft)}, thumb, 0, 0},
        {"shift right selects it whole", thumb, 0, {press(kShift), press(kRight)}, thumb, 0, 4},
        {"a caret set inside a cluster moves before it", thumb, 2, {}, thumb, 0, 0},
        {"backspace takes an emoji with its skin tone", thumb, 4, {press(kBack)}, u"x", 0, 0},
        {"delete takes a base with its marks", marked, 0, {press(kDelete)}, u"x", 0, 0},
        {"a letter with its vowel mark", arabic, 0, {press(kRight)}, arabic, 2, 2},
        {"a syllable with its vowel sign", devanagari, 4, {press(kLeft)}, devanagari, 2, 2},
        {"right goes in typing order through a Hebrew word",
         kHebrewWord,
         0,
         {press(kRight), press(kRight)},
         kHebrewWord,
         2,
         2},
    };
    for (const Case& c : cases) {
        edit.destroy();
        prepare(EditLines::single, c.text, c.start, c.start);
        // Releases Shift so that only the case that presses it extends the selection.
        edit.on_key(kShift, false);
        feed(c.inputs);
        EXPECT_EQ(edit.text(), c.want) << c.name;
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.selection_start(), std::min(c.anchor, c.caret)) << c.name;
        EXPECT_EQ(edit.selection_end(), std::max(c.anchor, c.caret)) << c.name;
    }
}

// The caret after a Hebrew letter stands left of it, where the next letter
// goes; a tap on a letter puts the caret on the side of it tapped.
TEST_F(NativeEditTest, ATapOnAHebrewLetterPutsTheCaretBesideIt) {
    SKIP_WITHOUT_INSTALLED_FACE_FOR(U'\u05E9');
    create(EditLines::single, {10, 20, 120, 20});
    const Point origin = edit.caret_point();  // the text's left edge: it is empty
    edit.set_text(kHebrewWord);
    const int word = width_of(kHebrewWord);
    const int shin = width_of(u"\u05E9");
    struct Case {
        const char* name;
        int x;
        size_t caret;
        int caret_x;
    };
    // The x values are measured from the text's left edge. Shin is stored first but drawn
    // rightmost. A tap just inside its left side puts the caret after it (1), at word - shin. A
    // tap at its right side puts the caret before it (0), at the word's right end. A tap at the
    // far left puts it after the last letter (4), at x 0.
    const Case cases[] = {
        {"on the left of the first letter", word - shin + 1, 1, word - shin},
        {"on the right of the first letter", word - 1, 0, word},
        {"on the left of the last letter", 1, 4, 0},
    };
    for (const Case& c : cases) {
        const Point tap{origin.x + c.x, origin.y + 2};
        EXPECT_TRUE(edit.on_pointer_down(tap)) << c.name;
        EXPECT_TRUE(edit.on_pointer_up(tap)) << c.name;
        EXPECT_EQ(edit.caret(), c.caret) << c.name;
        EXPECT_EQ(edit.caret_point().x, origin.x + c.caret_x) << c.name;
    }
}

// A selection from Latin text into a Hebrew word covers the letters
// selected: the first letter of the word is drawn at its right end.
TEST_F(NativeEditTest, ASelectionIntoAHebrewWordCoversTheLettersSelected) {
    SKIP_WITHOUT_INSTALLED_FACE_FOR(U'\u05E9');
    create(EditLines::single, {0, 0, 120, 20});
    edit.set_focus(false);
    const Point origin = edit.caret_point();
    edit.set_text(u"ab " + kHebrewWord);
    // Selected are b, the blank and the first Hebrew letter.
    edit.set_selection(1, 4);  // b, the blank and the first Hebrew letter
    auto surface = platform::create_surface(120, 20);
    const Canvas canvas(surface.get());
    edit.draw(canvas);
    const int height = font.measure(u"", -1, nullptr).height;
    // Filled in the text colour, with the glyphs over it in the background's.
    const auto selected = [&](int x) {
        int dark = 0;
        for (int y = origin.y; y < origin.y + height; ++y) {
            dark += surface->row(y)[origin.x + x] == kBlack565 ? 1 : 0;
        }
        // A column counts as selected when more than half of its pixels over one line height are
        // black. Inside the selection block, only the glyphs are white.
        return dark > height / 2;
    };
    const int a = width_of(u"a");
    const int ab = width_of(u"ab");
    const int before_word = width_of(u"ab ");
    const int word = width_of(kHebrewWord);
    const int shin = width_of(u"\u05E9");
    struct Case {
        const char* name;
        int x;
        bool selected;
    };
    // Each sample is taken at a glyph's middle, or just inside the word's ends. The first Hebrew
    // letter is looked for at the word's right end, because the word is drawn right to left.
    const Case cases[] = {
        {"a", a / 2, false},
        {"b", (a + ab) / 2, true},
        {"the blank", (ab + before_word) / 2, true},
        {"the first Hebrew letter, at the word's right end", before_word + word - shin / 2, true},
        {"the last Hebrew letter, at the word's left end", before_word + 1, false},
        {"past the text", before_word + word + 2, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(selected(c.x), c.selected) << c.name;
    }
    // Drawn again, nothing is allocated.
    edit.draw(canvas);
    // The counter covers only the third draw, so setup done by the earlier draws is excluded; a
    // repeat draw of an unchanged edit must not allocate.
    const AllocationCounter counter;
    edit.draw(canvas);
    EXPECT_EQ(counter.count(), 0u);
}

}  // namespace

}  // namespace foundation
