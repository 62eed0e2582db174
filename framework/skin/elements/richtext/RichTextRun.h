#pragma once

#include <memory>
#include <vector>

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/tree/Color.h"

namespace skin {

class Node;
class RichTextListener;

// One piece of a rich text's content: a stretch of text with its own fonts,
// colour and optional link listener, or a child element. The run's nodes
// are children of the rich text, which owns them; the run only lists them.
struct RichTextRun {
    enum Kind : int {
        // A child element from the skin (or given to add_child); clear keeps it.
        element_run = 0,
        // An inline element the program adds, such as a picture in a message.
        inline_run = 1,
        text_run = 2,
    };

    // The fitted fonts become the base fonts made smaller by delta points
    // (never below 1 point), and the measurements are dropped.
    void fit_fonts(int delta);
    // Measures the whole text with the fitted font unless that was done.
    void measure();
    bool measured() const { return measured_width != 0 || measured_height != 0; }
    // The width of text[start, start + length) on one line.
    int width_of(int start, int length) const;

    int kind{text_run};
    std::vector<Node*> nodes;
    WString text;
    Font font;
    Font pressed_font;
    Font fitted_font;
    Font fitted_pressed_font;
    Color colour;
    RichTextListener* listener{nullptr};
    // An inline run's element as its maker named it (a smiley), so that the
    // element can show again: -1 for one that cannot.
    int reuse_key{-1};
    // Fragments a kept run's text needs no more (no longer children of the
    // rich text), for a longer text to take again.
    std::vector<std::unique_ptr<Node>> spare_fragments;
    int measured_width{0};
    int measured_height{0};
    // The advance after each character, cumulative: positions[i] is the
    // width of the characters 0 .. i.
    std::vector<int> positions;
    // Whether the text has characters written right to left: the rich text
    // then orders its pieces by the bidirectional algorithm (RichTextOrder).
    bool right_to_left{false};
    // Where the run starts in the content that algorithm reads: the code
    // units of the runs before it, one for each element.
    int32_t order_start{0};
};

}  // namespace skin
