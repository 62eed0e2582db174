#include "framework/skin/elements/richtext/RichTextFragment.h"

#include <memory>

#include "framework/skin/elements/richtext/RichTextListener.h"
#include "framework/skin/elements/richtext/RichTextRun.h"

namespace skin {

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

std::unique_ptr<Text> make_fragment(RichTextRun& run, LineRange word) {
    std::unique_ptr<Text> fragment;
    if (run.listener) {
        fragment =
            std::make_unique<RichTextFragment>(run, run.fitted_font, run.fitted_pressed_font);
    } else {
        fragment = std::make_unique<Text>();
        fragment->set_font(run.fitted_font);
    }
    // Exactly as wide as its text's advances, so any alignment draws it the
    // same; the ink a slanted last glyph leans past them still shows.
    fragment->halign = HAlign::left;
    fragment->draws_overhang = true;
    fragment->set_color(run.colour);
    fragment->set_text(
        run.text.substr(static_cast<size_t>(word.start), static_cast<size_t>(word.length)));
    fragment->set_design_size(Point{run.width_of(word.start, word.length), run.measured_height});
    return fragment;
}

void update_fragment(Text& fragment, const RichTextRun& run, LineRange word) {
    // A kept run's fragment may show another colour than the run now has.
    fragment.set_color(run.colour);
    const WStringView piece = WStringView(run.text).substr(static_cast<size_t>(word.start),
                                                           static_cast<size_t>(word.length));
    // A fragment made ahead, empty, may not have the run's height yet.
    const Point size{run.width_of(word.start, word.length), run.measured_height};
    if (fragment.text == piece && fragment.design_size == size) {
        return;
    }
    fragment.set_text_piece(piece);
    // Only the fragment's own measures go stale: this element is being laid
    // out already, and its ancestors must not be asked to do it again.
    fragment.design_size = size;
    fragment.cached_width = Node::Range{-1, 0};
    fragment.cached_height = Node::Range{-1, 0};
    fragment.layout_pending = true;
}

}  // namespace skin
