#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/foundation/fonts/Font.h"
#include "framework/platform/text/WString.h"

namespace foundation {

class TextLine;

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

// A stretch of a line in pixels from its left edge, left .. right - 1.
struct EditSpan {
    int left{0};
    int right{0};

    friend bool operator==(const EditSpan&, const EditSpan&) = default;
};

// Caret positions by the text alone: between units, never inside a line
// break "\r\n" or a surrogate pair, which the caret steps over as one.
// EditLayout's own steps also keep clusters whole.
size_t edit_step_forward(WStringView text, size_t index);
size_t edit_step_back(WStringView text, size_t index);
// The position itself when it is one; else the one just before (an index
// past the end becomes the end).
size_t edit_snap(WStringView text, size_t index);

// Where the units of an edit's text go: its lines, the caret's x on each and
// the places a selection covers. Each line is laid out as it is drawn
// (TextLine: characters the face lacks from a face that has them, shaped
// runs, right-to-left runs read right to left), so the caret stands at the
// far edge of the character it follows, which in a right-to-left run is its
// left edge, and a selection over such a run covers the characters selected
// wherever they are drawn.
//
// Caret positions are the starts of clusters: the caret never stands inside
// a surrogate pair, a base with its marks, an emoji sequence or a "\r\n".
class EditLayout {
public:
    // Lays the text out. A non-zero mask shows every unit as the mask
    // (a line break stays a line break in a multi-line edit). A multi-line
    // text breaks at every "\r\n" and wraps at wrap_width: after the last
    // blank that fits, or beside an ideograph or kana that fits (text in
    // those scripts has no blanks), or, in a word longer than the line,
    // after the last cluster that fits (at least one per line). Blanks at a
    // wrap stay on the line they end, even past the width, as they do in any
    // editor.
    void lay_out(WStringView text, WChar mask, const Font& font, EditLines lines, int wrap_width);

    // What is drawn: the text, or as many masks as it has units.
    const WString& display() const { return display_; }
    const std::vector<EditLine>& lines() const { return lines_; }
    int line_height() const { return line_height_; }
    // The width of the widest line.
    int width() const { return width_; }

    // The caret positions next to a position, in typing order (the end and
    // the start stay); and a position itself when it is one, else the one
    // before it.
    size_t step_forward(size_t index) const;
    size_t step_back(size_t index) const;
    size_t snap(size_t index) const;

    // The line a caret position is on: the start of a wrapped line belongs
    // to it, not to the end of the line before.
    size_t line_of(size_t index) const;
    // The caret's x for a position on the line, from the line's left edge.
    int x_in_line(size_t line, size_t index) const;
    int x_of(size_t index) const { return x_in_line(line_of(index), index); }
    int line_width(size_t line) const;
    // The last caret position on the line: its end, or for a wrapped line
    // the position before its last cluster (its end is the next line's
    // start).
    size_t line_last(size_t line) const;
    // The caret position on the line nearest to x.
    size_t index_at(size_t line, int x) const;

    // Calls visit(EditSpan) for the pieces of the line that its units
    // start .. end - 1 cover, with `tail` pixels after the line's right end
    // when tail > 0 (a selected line break). Characters drawn side by side
    // make one piece; a selection that ends inside a run of the other
    // direction covers pieces apart. The pieces do not overlap.
    template <typename Visit>
    void for_each_span(size_t line, size_t start, size_t end, int tail, Visit&& visit) const;

private:
    void make_display(WChar mask, EditLines lines);
    void measure_paragraph(TextLine& laid_out, size_t first, size_t last);
    void lay_out_paragraph(size_t first, size_t last, size_t next, int wrap_width);
    size_t fit_end(size_t start, size_t last, int wrap_width) const;
    size_t wrap_point(size_t start, size_t fit, size_t last) const;
    bool breaks_before(size_t index) const;
    void measure_line(TextLine& laid_out, size_t line);
    void place_clusters(const TextLine& laid_out, size_t first, size_t length);

    WString text_;
    WString display_;
    std::vector<EditLine> lines_{EditLine{}};
    int line_height_{0};
    int width_{0};
    // Per position 0 .. size: whether the caret may stand there, and, while
    // wrapping, the width of its paragraph's units before it.
    std::vector<uint8_t> stops_{1};
    std::vector<int> before_{0};
    // Per line: where its caret positions start .. end begin in carets_.
    std::vector<size_t> caret_first_{0};
    std::vector<int> carets_{0};
    std::vector<int> widths_{0};
    // Per unit: the piece of its line its cluster is drawn on.
    std::vector<EditSpan> boxes_;
};

template <typename Visit>
void EditLayout::for_each_span(size_t line, size_t start, size_t end, int tail,
                               Visit&& visit) const {
    const EditLine& l = lines_[std::min(line, lines_.size() - 1)];
    // Pieces are joined as they meet; a few are kept apart at a time, which
    // covers a line of several runs of either direction without a heap.
    constexpr size_t kKept = 8;
    EditSpan pieces[kKept];
    size_t count = 0;
    const auto add = [&](EditSpan box) {
        for (size_t i = 0; i < count;) {
            if (box.left <= pieces[i].right && pieces[i].left <= box.right) {
                box = {std::min(box.left, pieces[i].left), std::max(box.right, pieces[i].right)};
                pieces[i] = pieces[--count];
                i = 0;
            } else {
                ++i;
            }
        }
        if (count == kKept) {
            for (const EditSpan& piece : pieces) {
                visit(piece);
            }
            count = 0;
        }
        pieces[count++] = box;
    };
    const size_t first = std::max(start, l.start);
    const size_t last = std::min(end, l.end);
    for (size_t unit = first; unit < last; ++unit) {
        const EditSpan box = boxes_[unit];
        // Every unit of a cluster has its cluster's box.
        const bool same_cluster = unit > first && boxes_[unit - 1] == box;
        if (box.left < box.right && !same_cluster) {
            add(box);
        }
    }
    if (tail > 0) {
        const int right = line_width(line);
        add({right, right + tail});
    }
    for (size_t i = 0; i < count; ++i) {
        visit(pieces[i]);
    }
}

}  // namespace foundation
