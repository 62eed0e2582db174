#include "framework/skin/elements/richtext/RichTextFragment.h"

#include "framework/skin/elements/richtext/RichTextListener.h"
#include "framework/skin/elements/richtext/RichTextRun.h"

RichTextFragment::RichTextFragment(RichTextRun& run, const Font& normal_font,
                                   const Font& pressed_font)
    : run_(&run), normal_font_(normal_font), pressed_font_(pressed_font) {
    set_font(normal_font_);
}

bool RichTextFragment::on_pointer_button(const PointerEvent& event) {
    const bool press = event.pressed && !event.cancelled;
    show_pressed(press);
    make_dirty();
    if (press) {
        return true;
    }
    RichTextListener* listener = run_->listener;
    if (listener && !event.cancelled && contains(Point{event.x, event.y})) {
        // The listener may well replace the rich text's content, and this
        // fragment and its run with it: it gets its own copy of the text, and
        // nothing here is touched after the call.
        const WString link = run_->text;
        listener->on_link_clicked(link);
    }
    return true;
}

void RichTextFragment::show_pressed(bool pressed) {
    // Every node of a run with a listener is a fragment: the rich text makes
    // them so.
    for (Node* node : run_->nodes) {
        auto* piece = static_cast<RichTextFragment*>(node);
        piece->set_font(pressed ? piece->pressed_font_ : piece->normal_font_);
    }
}
