#pragma once

#include <cstddef>
#include <vector>

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Whether an edit holds one line that scrolls sideways or many lines that
// wrap at its width and scroll up and down.
enum class EditLines { single, multi };

// One line of an edit as drawn: units start .. end are shown on it; next is
// where the following line starts. After a line break ("\r\n") next is past
// the break; after a wrap (wrapped) next equals end.
struct EditLine {
    size_t start{0};
    size_t end{0};
    size_t next{0};
    bool wrapped{false};

    friend bool operator==(const EditLine&, const EditLine&) = default;
};

// Caret positions of an edit's text: between units, never inside a line
// break "\r\n" or a surrogate pair, which the caret steps over as one.
size_t edit_step_forward(WStringView text, size_t index);
size_t edit_step_back(WStringView text, size_t index);
// The position itself when it is one; else the one just before (an index
// past the end becomes the end).
size_t edit_snap(WStringView text, size_t index);

// Where the units of an edit's text go: its lines and the caret's x on each.
// The text is measured once as a whole; glyphs are placed by their advances
// alone, so a line's extents are differences of the whole text's extents.
class EditLayout {
public:
    // Lays the text out. A non-zero mask shows every unit as the mask
    // (a line break stays a line break in a multi-line edit). A multi-line
    // text breaks at every "\r\n" and wraps at wrap_width: after the last
    // blank that fits, or, in a word longer than the line, after the last
    // unit that fits (at least one per line). Blanks at a wrap stay on the
    // line they end, even past the width, as they do in any editor.
    void lay_out(WStringView text, WChar mask, const Font& font, EditLines lines, int wrap_width);

    // What is drawn: the text, or as many masks as it has units.
    const WString& display() const { return display_; }
    const std::vector<EditLine>& lines() const { return lines_; }
    int line_height() const { return line_height_; }
    // The width of the widest line.
    int width() const { return width_; }

    // The line a caret position is on: the start of a wrapped line belongs
    // to it, not to the end of the line before.
    size_t line_of(size_t index) const;
    // The caret's x for a position on the line, from the line's left edge.
    int x_in_line(size_t line, size_t index) const;
    int x_of(size_t index) const { return x_in_line(line_of(index), index); }
    int line_width(size_t line) const;
    // The last caret position on the line: its end, or for a wrapped line
    // the position before its last unit (its end is the next line's start).
    size_t line_last(size_t line) const;
    // The caret position on the line nearest to x.
    size_t index_at(size_t line, int x) const;

private:
    void lay_out_paragraph(size_t first, size_t last, size_t next, int wrap_width);
    size_t fit_end(size_t start, size_t last, int wrap_width) const;
    size_t wrap_point(size_t start, size_t fit, size_t last) const;
    int prefix(size_t index) const { return index == 0 ? 0 : extents_[index - 1]; }

    WString text_;
    WString display_;
    std::vector<int> extents_;
    std::vector<EditLine> lines_{EditLine{}};
    int line_height_{0};
    int width_{0};
};

}  // namespace foundation
