#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/foundation/core/Point.h"
#include "framework/foundation/fonts/Font.h"
#include "framework/foundation/input/EditLayout.h"
#include "framework/platform/text/WString.h"
#include "framework/platform/window_messages/MessageQueue.h"

namespace foundation {

class Canvas;

// A rectangle in the parent window's coordinates.
struct EditRect {
    int x{0};
    int y{0};
    int width{0};
    int height{0};

    bool contains(Point point) const {
        return point.x >= x && point.y >= y && point.x < x + width && point.y < y + height;
    }
    friend bool operator==(const EditRect&, const EditRect&) = default;
};

// A colour as 8-bit channels.
struct EditColour {
    uint8_t red{0};
    uint8_t green{0};
    uint8_t blue{0};

    friend bool operator==(const EditColour&, const EditColour&) = default;
};

// The text-entry window laid over a skin's edit element: a child window of
// class "Edit" that holds the text as the phone's edit control does ("\r\n"
// line ends), takes keys, characters and the pointer, and draws itself over
// the frame.
//
// Every change of the text, typed or set, sends the parent one WM_COMMAND
// with wParam (EN_CHANGE << 16) | kControlId and lParam the edit's window,
// after the edit's state is complete, so the parent may read it back at once.
// Nothing that leaves the text as it was sends anything. Without a window
// (before create, after destroy) the edit works the same but tells no one.
//
// Input reaches it either through its window (WM_KEYDOWN, WM_KEYUP, WM_CHAR,
// and WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP with the point in the edit's
// own coordinates) or by calling on_key, on_char and the pointer operations
// directly with points in the parent's coordinates. All of it on the GUI
// thread; the caller routes input only while the edit has the focus.
class NativeEdit {
public:
    // The window styles of the two kinds: child, visible, multi-line with
    // vertical auto-scroll, or one line with horizontal auto-scroll.
    static constexpr uint32_t kMultiLineStyle = 0x50000044;
    static constexpr uint32_t kSingleLineStyle = 0x50000080;
    // Made without a menu, the window has control id 0.
    static constexpr uint32_t kControlId = 0;
    // Half a period of the caret's blinking, in milliseconds of the clock.
    static constexpr uint32_t kBlinkMs = 500;

    NativeEdit() = default;
    // Destroys the window when the queue that holds it still exists.
    ~NativeEdit();
    NativeEdit(const NativeEdit&) = delete;
    NativeEdit& operator=(const NativeEdit&) = delete;

    // The text as the control holds it: every "\r" dropped, then every "\n"
    // made "\r\n" (so text that already has "\r\n" comes out the same).
    static WString to_control_text(WStringView text);
    // The text with every "\r" removed, as the program reads it back.
    static WString from_control_text(WStringView text);

    // Makes the window, a child of parent, at rect. False, and nothing done,
    // when it already has one or the parent is no window. The font is
    // "Tahoma" 10 at font_scale.
    bool create(platform::MessageQueue& queue, platform::WindowHandle parent, const EditRect& rect,
                EditLines lines, int font_scale = 1);
    // Destroys the window and drops the focus; text, selection and the rest
    // stay.
    void destroy();
    platform::WindowHandle handle() const { return window_; }
    platform::WindowHandle parent() const { return parent_; }
    EditLines lines() const { return lines_; }
    uint32_t style() const;

    // Replaces the whole text (one EN_CHANGE when it differs), caret at the
    // start with nothing selected, as a window-text change does. The text is
    // taken as it comes: callers with "\n" line ends pass it through
    // to_control_text first.
    void set_text(WStringView text);
    const WString& text() const { return text_; }

    // Selects start .. end with the caret at end, positions counted in code
    // units; end -1 means the end of the text, start -1 keeps the caret and
    // selects nothing. Positions past the end are the end; one inside a line
    // break or a cluster (a surrogate pair, a base with its marks, an emoji
    // sequence) moves before it. start may exceed end.
    void set_selection(int start, int end);
    size_t selection_start() const;
    size_t selection_end() const;
    size_t caret() const { return caret_; }

    // 0 shows the text; any other unit shows each code unit as it.
    void set_password_char(WChar mask);
    WChar password_char() const { return mask_; }

    void move(const EditRect& rect);
    const EditRect& rect() const { return rect_; }

    // Black on white until set.
    void set_colours(EditColour text, EditColour background);
    EditColour text_colour() const { return text_colour_; }
    EditColour background_colour() const { return background_colour_; }

    // The caret shows only while the edit has the focus.
    void set_focus(bool focus);
    bool has_focus() const { return focus_; }

    // A key press (down) or release. Shift (16) held extends the selection
    // with the caret keys. True for the keys the edit takes: the caret keys
    // (Up and Down only in a multi-line edit), Backspace, Delete, Shift, and
    // Enter in a multi-line edit, where it starts a new line. Left and Right
    // step in typing order, whichever way the text runs, over a whole cluster
    // at a time; Backspace and Delete take the cluster they would step over.
    bool on_key(int virtual_key, bool down);
    // Types one code unit over the selection; units below 32 (control
    // characters, which come as keys) and 127 are not typed. A high surrogate
    // waits for its low one, so a character outside the basic plane is one
    // change; one followed by anything else is dropped. True when the unit
    // was taken.
    bool on_char(WChar unit);

    // The pointer in the parent's coordinates. A press inside the rectangle
    // takes the focus and places the caret at the nearest position (with
    // Shift held it extends the selection); moves while pressed select up to
    // the pointer. True when the edit took the press or release.
    bool on_pointer_down(Point point);
    void on_pointer_move(Point point);
    bool on_pointer_up(Point point);

    // Draws the edit into its rectangle of the canvas, within the canvas's
    // clip: background, text (masked), selection in inverted colours, and,
    // while focused, the caret as a one-pixel line that blinks with the clock.
    void draw(const Canvas& canvas) const;

    // The first line or pixel column shown: multi-line edits scroll by
    // lines, single-line edits by pixels, to keep the caret in view.
    size_t first_visible_line() const { return first_line_; }
    int scroll_x() const { return scroll_x_; }
    // The top of the caret's line in the parent's coordinates, where the
    // caret is drawn.
    Point caret_point() const;

private:
    intptr_t handle_message(platform::WindowHandle window, uint32_t message, uintptr_t wparam,
                            intptr_t lparam);
    Font font() const;
    void restart_blink();
    bool on_caret_key(int virtual_key);
    void move_caret(size_t index, bool extend);
    size_t vertical_target(int direction);
    bool delete_or(size_t other_end);
    void replace_selection(WStringView with);
    void changed();
    void lay_out();
    void scroll_to_caret();
    Point text_origin() const;
    size_t index_at(Point point) const;
    void draw_line(const Canvas& canvas, const Font& font, size_t line, Point origin,
                   EditColour colour) const;
    void draw_selection(const Canvas& canvas, const Font& font, size_t line, Point origin) const;
    int selection_tail(size_t line) const;
    void draw_caret(const Canvas& canvas) const;
    bool caret_on_selection() const;
    bool caret_shown() const;

    platform::MessageQueue* queue_{nullptr};
    platform::WindowHandle window_{platform::WindowHandle::none};
    platform::WindowHandle parent_{platform::WindowHandle::none};
    EditLines lines_{EditLines::single};
    int font_scale_{1};
    WString text_;
    size_t anchor_{0};
    size_t caret_{0};
    WChar mask_{0};
    WChar pending_high_{0};
    EditRect rect_;
    EditColour text_colour_{0, 0, 0};
    EditColour background_colour_{255, 255, 255};
    bool focus_{false};
    bool shift_{false};
    bool dragging_{false};
    // The x the caret keeps over a run of Up and Down presses, or -1.
    int goal_x_{-1};
    uint64_t blink_start_{0};
    EditLayout layout_;
    size_t first_line_{0};
    int scroll_x_{0};
};

}  // namespace foundation
