/*
 * A text edit that the framework lays out and draws itself, with a platform window of class "Edit"
 * behind it so that key, character and pointer messages reach handle_message. The text is UTF-16
 * units in text_, and anchor_ and caret_ are unit indices whose min and max bound the selection.
 * Every change of text goes through replace_selection or set_text into changed(), which re-lays
 * out layout_, scrolls the caret into view, restarts the blink and sends EN_CHANGE to the parent.
 * draw reads layout_, first_line_ and scroll_x_ to place the lines, the selection spans and the
 * caret. create must succeed before any message arrives, and destroy undoes it.
 */
#include "framework/foundation/input/NativeEdit.h"

#include <algorithm>

#include "framework/foundation/drawing/Canvas.h"
#include "framework/foundation/drawing/ClipScope.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/display/HostEvents.h"

namespace foundation {

namespace {

// The space between the rectangle's edges and the text.
constexpr int kMarginX = 2;
constexpr int kMarginY = 1;

// A high unit is held in pending_high_ by on_char until its low partner arrives.
bool is_high_surrogate(WChar unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool is_low_surrogate(WChar unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// The colour as text drawing takes it: 0x00BBGGRR.
uint32_t text_colour_value(EditColour colour) {
    // For example, red 0x12, green 0x34 and blue 0x56 give 0x00563412.
    return uint32_t{colour.red} | (uint32_t{colour.green} << 8) | (uint32_t{colour.blue} << 16);
}

// Fills are always opaque (alpha 255).
void fill(const Canvas& canvas, Point position, Size size, EditColour colour) {
    fill_rect(canvas, position, size, colour.red, colour.green, colour.blue, 255);
}

}  // namespace

// The window's handler captures this, so the window is destroyed before the object goes away.
NativeEdit::~NativeEdit() {
    destroy();
}

// Each '\n' becomes "\r\n" and any '\r' is dropped, so "a\r\nb" and "a\nb" both give "a\r\nb". The
// reserve adds an eighth as room for the expansion.
WString NativeEdit::to_control_text(WStringView text) {
    WString control;
    control.reserve(text.size() + text.size() / 8);
    for (const WChar unit : text) {
        if (unit == u'\n') {
            control += u"\r\n";
        } else if (unit != u'\r') {
            control += unit;
        }
    }
    return control;
}

// Drops every '\r', so "a\r\nb" becomes "a\nb".
WString NativeEdit::from_control_text(WStringView text) {
    WString plain;
    plain.reserve(text.size());
    for (const WChar unit : text) {
        if (unit != u'\r') {
            plain += unit;
        }
    }
    return plain;
}

// The fields are set and laid out before the window exists, so the handler, which reads rect_ and
// layout_, has them from the first message.
bool NativeEdit::create(platform::MessageQueue& queue, platform::WindowHandle parent,
                        const EditRect& rect, EditLines lines, int font_scale) {
    // Fails without changing anything when the edit already has a window or the parent is not a
    // window.
    if (window_ != platform::WindowHandle::none || !queue.is_window(parent)) {
        return false;
    }
    queue_ = &queue;
    parent_ = parent;
    lines_ = lines;
    font_scale_ = font_scale;
    rect_ = rect;
    lay_out();
    scroll_to_caret();
    restart_blink();
    window_ = queue.create_window(
        u"Edit", u"",
        [this](platform::WindowHandle window, uint32_t message, uintptr_t wparam, intptr_t lparam) {
            return handle_message(window, message, wparam, lparam);
        });
    return true;
}

void NativeEdit::destroy() {
    // window_ is cleared before destroy_window, so changed() cannot notify through a window that
    // is going away.
    const platform::WindowHandle window = window_;
    window_ = platform::WindowHandle::none;
    // A queue that is gone took its windows with it.
    if (window != platform::WindowHandle::none && queue_ &&
        platform::MessageQueue::instance() == queue_) {
        queue_->destroy_window(window);
    }
    queue_ = nullptr;
    parent_ = platform::WindowHandle::none;
    // Also drops the held Shift state, a drag and a pending surrogate.
    set_focus(false);
}

uint32_t NativeEdit::style() const {
    return lines_ == EditLines::multi ? kMultiLineStyle : kSingleLineStyle;
}

intptr_t NativeEdit::handle_message(platform::WindowHandle window, uint32_t message,
                                    uintptr_t wparam, intptr_t lparam) {
    // Pointer messages come in the edit's own coordinates.
    const Point point{rect_.x + platform::lparam_x(lparam), rect_.y + platform::lparam_y(lparam)};
    switch (message) {
        case platform::WM_KEYDOWN:
        case platform::WM_KEYUP:
            // Whether on_key consumed the key is not reported; the message returns 0 regardless.
            on_key(static_cast<int>(wparam), message == platform::WM_KEYDOWN);
            return 0;
        case platform::WM_CHAR:
            on_char(static_cast<WChar>(wparam));
            return 0;
        case platform::WM_LBUTTONDOWN:
            on_pointer_down(point);
            return 0;
        case platform::WM_MOUSEMOVE:
            on_pointer_move(point);
            return 0;
        case platform::WM_LBUTTONUP:
            on_pointer_up(point);
            return 0;
        case platform::WM_DESTROY:
            // Also when someone else destroys the window.
            window_ = platform::WindowHandle::none;
            return 0;
        default:
            return platform::default_window_proc(window, message, wparam, lparam);
    }
}

// Identical text changes nothing and sends no EN_CHANGE. New text puts the caret at 0 with no
// selection and no scroll.
void NativeEdit::set_text(WStringView text) {
    if (text == text_) {
        return;
    }
    text_.assign(text);
    anchor_ = 0;
    caret_ = 0;
    pending_high_ = 0;
    first_line_ = 0;
    scroll_x_ = 0;
    changed();
}

// A negative position stands for the text's end, and other positions are snapped by layout_. For
// example, set_selection(0, -1) selects everything. A negative start collapses the selection onto
// the caret and ignores end.
void NativeEdit::set_selection(int start, int end) {
    const auto position = [this](int value) {
        return value < 0 ? text_.size() : layout_.snap(static_cast<size_t>(value));
    };
    if (start < 0) {
        anchor_ = caret_;
    } else {
        anchor_ = position(start);
        caret_ = position(end);
    }
    goal_x_ = -1;
    scroll_to_caret();
    restart_blink();
}

size_t NativeEdit::selection_start() const {
    return std::min(anchor_, caret_);
}

size_t NativeEdit::selection_end() const {
    return std::max(anchor_, caret_);
}

// The mask changes what is laid out and its widths, hence the new layout.
void NativeEdit::set_password_char(WChar mask) {
    if (mask == mask_) {
        return;
    }
    mask_ = mask;
    lay_out();
    scroll_to_caret();
}

// An unchanged rectangle skips the relayout.
void NativeEdit::move(const EditRect& rect) {
    if (rect == rect_) {
        return;
    }
    rect_ = rect;
    lay_out();
    scroll_to_caret();
}

// No relayout is needed; the colours take effect at the next draw.
void NativeEdit::set_colours(EditColour text, EditColour background) {
    text_colour_ = text;
    background_colour_ = background;
}

// Gaining focus restarts the blink so the caret shows at once.
void NativeEdit::set_focus(bool focus) {
    if (focus && !focus_) {
        restart_blink();
    }
    if (!focus) {
        // Releases of keys and the pointer go elsewhere from now on.
        shift_ = false;
        dragging_ = false;
        pending_high_ = 0;
    }
    focus_ = focus;
}

// Returns whether the key was consumed. Shift is tracked on both down and up. Up, Down and Return
// are left to others in a single-line edit. Releases of the handled keys are consumed but do
// nothing.
bool NativeEdit::on_key(int virtual_key, bool down) {
    using namespace platform;
    const bool multi = lines_ == EditLines::multi;
    switch (virtual_key) {
        case kVkShift:
            shift_ = down;
            return true;
        case kVkUp:
        case kVkDown:
        case kVkReturn:
            if (!multi) {
                return false;
            }
            break;
        case kVkLeft:
        case kVkRight:
        case kVkHome:
        case kVkEnd:
        case kVkBack:
        case kVkDelete:
            break;
        default:
            return false;
    }
    if (!down) {
        return true;
    }
    // Any handled key breaks a half-typed surrogate pair.
    pending_high_ = 0;
    restart_blink();
    if (virtual_key == kVkBack) {
        delete_or(layout_.step_back(caret_));
    } else if (virtual_key == kVkDelete) {
        delete_or(layout_.step_forward(caret_));
    } else if (virtual_key == kVkReturn) {
        // Return inserts "\r\n" into text_ itself.
        replace_selection(u"\r\n");
    } else {
        on_caret_key(virtual_key);
    }
    return true;
}

// With a selection and no Shift, Left and Right collapse to the selection's near edge instead of
// stepping. Home and End go to the caret's line. Up and Down keep goal_x_, so Down from x 40
// through a line ending at x 20 lands at x 40 again on the next long line.
bool NativeEdit::on_caret_key(int virtual_key) {
    using namespace platform;
    const bool collapse = anchor_ != caret_ && !shift_;
    const size_t line = layout_.line_of(caret_);
    size_t target = caret_;
    switch (virtual_key) {
        case kVkLeft:
            target = collapse ? selection_start() : layout_.step_back(caret_);
            break;
        case kVkRight:
            target = collapse ? selection_end() : layout_.step_forward(caret_);
            break;
        case kVkHome:
            target = layout_.lines()[line].start;
            break;
        case kVkEnd:
            target = layout_.line_last(line);
            break;
        case kVkUp:
            target = vertical_target(-1);
            break;
        case kVkDown:
            target = vertical_target(1);
            break;
        default:
            return false;
    }
    if (virtual_key != kVkUp && virtual_key != kVkDown) {
        goal_x_ = -1;
    }
    move_caret(target, shift_);
    return true;
}

// The position one line up or down at the x the run of vertical moves keeps;
// the caret stays on the first or last line when there is none further.
size_t NativeEdit::vertical_target(int direction) {
    const size_t line = layout_.line_of(caret_);
    // A negative goal_x_ means unset; the first move of a vertical run records the caret's x.
    if (goal_x_ < 0) {
        goal_x_ = layout_.x_in_line(line, caret_);
    }
    if ((direction < 0 && line == 0) || (direction > 0 && line + 1 >= layout_.lines().size())) {
        return caret_;
    }
    return layout_.index_at(direction < 0 ? line - 1 : line + 1, goal_x_);
}

void NativeEdit::move_caret(size_t index, bool extend) {
    caret_ = index;
    if (!extend) {
        anchor_ = index;
    }
    scroll_to_caret();
    restart_blink();
}

// Deletes the selection, or without one the units between the caret and
// other_end. False when there was nothing to delete.
bool NativeEdit::delete_or(size_t other_end) {
    if (anchor_ == caret_) {
        if (other_end == caret_) {
            return false;
        }
        // The range runs from other_end to the caret in either direction, since selection_start
        // and selection_end take the min and max.
        anchor_ = other_end;
    }
    replace_selection(u"");
    return true;
}

// An empty selection with empty text returns without a change notification. For example, "abcd"
// with anchor 1, caret 3 and with "X" becomes "aXd" with the caret at 2.
void NativeEdit::replace_selection(WStringView with) {
    const size_t start = selection_start();
    const size_t end = selection_end();
    if (start == end && with.empty()) {
        return;
    }
    text_.replace(start, end - start, with);
    anchor_ = start + with.size();
    caret_ = anchor_;
    changed();
}

// Units below 32 and 127 are refused and drop a held high surrogate. A high unit is only held. A
// low unit after it inserts the pair; otherwise the unit is inserted alone and a held high unit is
// lost.
bool NativeEdit::on_char(WChar unit) {
    if (unit < 32 || unit == 127) {
        pending_high_ = 0;
        return false;
    }
    if (is_high_surrogate(unit)) {
        pending_high_ = unit;
        return true;
    }
    const WChar pair[2] = {pending_high_, unit};
    const bool completes_pair = pending_high_ != 0 && is_low_surrogate(unit);
    pending_high_ = 0;
    replace_selection(completes_pair ? WStringView(pair, 2) : WStringView(pair + 1, 1));
    return true;
}

// A press outside the rectangle changes neither focus nor caret. Shift extends the selection from
// the old anchor.
bool NativeEdit::on_pointer_down(Point point) {
    if (!rect_.contains(point)) {
        return false;
    }
    set_focus(true);
    goal_x_ = -1;
    move_caret(index_at(point), shift_);
    dragging_ = true;
    return true;
}

void NativeEdit::on_pointer_move(Point point) {
    if (dragging_) {
        move_caret(index_at(point), true);
    }
}

bool NativeEdit::on_pointer_up(Point point) {
    if (!dragging_) {
        return false;
    }
    move_caret(index_at(point), true);
    dragging_ = false;
    return true;
}

// After every change of the text: lay it out again, bring the caret into
// view, then tell the parent, whose procedure may read the edit at once.
void NativeEdit::changed() {
    goal_x_ = -1;
    lay_out();
    scroll_to_caret();
    restart_blink();
    if (window_ != platform::WindowHandle::none && queue_) {
        // The high word carries EN_CHANGE, the low word kControlId, and lparam carries the edit's
        // window handle.
        const uintptr_t wparam = (uintptr_t{platform::EN_CHANGE} << 16) | kControlId;
        queue_->send(parent_, platform::WM_COMMAND, wparam,
                     static_cast<intptr_t>(static_cast<uint32_t>(window_)));
    }
}

Font NativeEdit::font() const {
    return get_font(FontDesc(u"Tahoma", 10, font_scale_));
}

void NativeEdit::restart_blink() {
    blink_start_ = platform::clock().now();
}

// The wrap width stays at least 1 even when the rectangle is narrower than its margins.
void NativeEdit::lay_out() {
    layout_.lay_out(text_, mask_, font(), lines_, std::max(1, rect_.width - 2 * kMarginX));
}

void NativeEdit::scroll_to_caret() {
    if (lines_ == EditLines::single) {
        first_line_ = 0;
        const int inner = std::max(1, rect_.width - 2 * kMarginX);
        const int x = layout_.x_of(caret_);
        scroll_x_ = std::clamp(scroll_x_, 0, std::max(0, layout_.width() - inner + 1));
        scroll_x_ = std::clamp(scroll_x_, x - inner + 1, x);
        return;
    }
    scroll_x_ = 0;
    const int height = layout_.line_height();
    const size_t visible =
        height > 0 ? static_cast<size_t>(std::max(1, (rect_.height - 2 * kMarginY) / height)) : 1;
    const size_t line = layout_.line_of(caret_);
    const size_t count = layout_.lines().size();
    first_line_ = std::min(first_line_, count > visible ? count - visible : 0);
    first_line_ = std::clamp(first_line_, line + 1 > visible ? line + 1 - visible : 0, line);
}

// Where the first line's left edge would be, scrolled.
Point NativeEdit::text_origin() const {
    return {rect_.x + kMarginX - scroll_x_,
            rect_.y + kMarginY - static_cast<int>(first_line_) * layout_.line_height()};
}

size_t NativeEdit::index_at(Point point) const {
    const Point origin = text_origin();
    const int height = layout_.line_height();
    size_t line = 0;
    if (height > 0 && point.y > origin.y) {
        line = std::min(static_cast<size_t>((point.y - origin.y) / height),
                        layout_.lines().size() - 1);
    }
    return layout_.index_at(line, point.x - origin.x);
}

// Each line is drawn and its selected part painted over it, stopping at the first line whose top
// is below the rectangle; the caret goes on last.
void NativeEdit::draw(const Canvas& target) const {
    if (rect_.width <= 0 || rect_.height <= 0) {
        return;
    }
    Canvas canvas = target;
    const ClipScope clip(canvas, {rect_.x, rect_.y}, {rect_.width, rect_.height});
    fill(canvas, {rect_.x, rect_.y}, {rect_.width, rect_.height}, background_colour_);
    const Font font = this->font();
    const Point origin = text_origin();
    const int height = layout_.line_height();
    const int bottom = rect_.y + rect_.height;
    for (size_t line = first_line_; line < layout_.lines().size(); ++line) {
        if (origin.y + static_cast<int>(line) * height >= bottom) {
            break;
        }
        draw_line(canvas, font, line, origin, text_colour_);
        draw_selection(canvas, font, line, origin);
    }
    if (caret_shown()) {
        draw_caret(canvas);
    }
}

// The colour is a parameter so draw_selection can redraw the line in the background colour. The
// text comes from layout_.display(), which is what was laid out.
void NativeEdit::draw_line(const Canvas& canvas, const Font& font, size_t line, Point origin,
                           EditColour colour) const {
    const EditLine& l = layout_.lines()[line];
    if (l.end == l.start) {
        return;
    }
    const int height = layout_.line_height();
    // Room to the right for a last glyph that reaches past its advance.
    const Size size{layout_.line_width(line) + height, height};
    font.draw_text(canvas, text_colour_value(colour),
                   WStringView(layout_.display()).substr(l.start, l.end - l.start),
                   {origin.x, origin.y + static_cast<int>(line) * height}, size, HAlign::left,
                   VAlign::top, TextEllipsis::none);
}

// The selected part of the line in inverted colours: each piece of it
// filled with the text colour, the text over it in the background colour.
// A selection over a right-to-left run covers the characters selected,
// wherever they are drawn, which may be apart from the rest of it.
void NativeEdit::draw_selection(const Canvas& canvas, const Font& font, size_t line,
                                Point origin) const {
    const int height = layout_.line_height();
    const int top = origin.y + static_cast<int>(line) * height;
    layout_.for_each_span(line, selection_start(), selection_end(), selection_tail(line),
                          [&](EditSpan span) {
                              // Each span gets its own clipped copy of the canvas, so redrawing
                              // the whole line shows only inside the span.
                              const Point position{origin.x + span.left, top};
                              const Size size{span.right - span.left, height};
                              Canvas selected = canvas;
                              const ClipScope clip(selected, position, size);
                              fill(selected, position, size, text_colour_);
                              draw_line(selected, font, line, origin, background_colour_);
                          });
}

// A selected line break shows as a narrow block after the line's text.
int NativeEdit::selection_tail(size_t line) const {
    const EditLine& l = layout_.lines()[line];
    // The break lies between end and next, and it counts as selected when the selection spans it.
    // The block is a quarter of the line height with a minimum of 2: height 16 gives 4.
    const bool takes_break =
        l.next > l.end && selection_start() <= l.end && selection_end() >= l.next;
    return takes_break ? std::max(2, layout_.line_height() / 4) : 0;
}

// A one-pixel line at the caret's x, kept inside the rectangle even after
// blanks that hang past the right edge; in the background colour where it
// stands on the selection.
void NativeEdit::draw_caret(const Canvas& canvas) const {
    fill(canvas, caret_point(), {1, layout_.line_height()},
         caret_on_selection() ? background_colour_ : text_colour_);
}

// The spans are half-open, so a caret exactly at a span's right edge is not on it.
bool NativeEdit::caret_on_selection() const {
    if (anchor_ == caret_) {
        return false;
    }
    const size_t line = layout_.line_of(caret_);
    const int x = layout_.x_in_line(line, caret_);
    bool on = false;
    layout_.for_each_span(line, selection_start(), selection_end(), selection_tail(line),
                          [&](EditSpan span) { on = on || (x >= span.left && x < span.right); });
    return on;
}

Point NativeEdit::caret_point() const {
    const Point origin = text_origin();
    const size_t line = layout_.line_of(caret_);
    // The clamp keeps the caret inside the rectangle when trailing blanks reach past its edge.
    const int x = std::min(origin.x + layout_.x_in_line(line, caret_), rect_.x + rect_.width - 1);
    return {x, origin.y + static_cast<int>(line) * layout_.line_height()};
}

// Shown for a blink period after every change of text or caret, hidden for
// the next, and so on, by the message clock.
bool NativeEdit::caret_shown() const {
    if (!focus_) {
        return false;
    }
    const uint64_t now = platform::clock().now();
    // A clock reading earlier than blink_start_ counts as shown. Otherwise an elapsed time of 0 to
    // kBlinkMs - 1 shows the caret and kBlinkMs to 2 * kBlinkMs - 1 hides it.
    return now < blink_start_ || ((now - blink_start_) / kBlinkMs) % 2 == 0;
}

}  // namespace foundation
