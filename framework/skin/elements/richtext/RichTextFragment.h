#pragma once

#include <memory>

#include "framework/foundation/fonts/Font.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/Text.h"
#include "framework/skin/elements/WordWrap.h"

namespace skin {

struct RichTextRun;

// A piece of a link's text in a rich text. While the pointer holds any piece
// of the link, every piece shows the pressed font; a release inside the
// piece that was pressed, unless cancelled, tells the run's listener.
class RichTextFragment : public Text {
public:
    // run must outlive the fragment (the rich text destroys a run's
    // fragments before the run).
    RichTextFragment(RichTextRun& run, const Font& normal_font, const Font& pressed_font);

    bool on_pointer_button(const PointerEvent& event) override;

    const Font& normal_font() const { return normal_font_; }
    const Font& pressed_font() const { return pressed_font_; }
    RichTextRun& run() const { return *run_; }

private:
    // Shows the pressed or the normal font on every piece of the run.
    void show_pressed(bool pressed);

    RichTextRun* run_{nullptr};
    Font normal_font_;
    Font pressed_font_;
};

// The text node a word of a run becomes: a fragment of the link for a run
// with a listener, plain text otherwise.
std::unique_ptr<Text> make_fragment(RichTextRun& run, LineRange word);
// A kept fragment takes the word's text, colour and size when its text
// differs.
void update_fragment(Text& fragment, const RichTextRun& run, LineRange word);

}  // namespace skin
