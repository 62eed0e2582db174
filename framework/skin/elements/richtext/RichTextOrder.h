#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/WordWrap.h"
#include "framework/skin/elements/richtext/RichTextLayout.h"

namespace skin {

struct RichTextRun;

// Where a rich text's pieces stand on their lines. The font draws each
// piece (a fragment of text, an inline element) in its own direction, but
// a right-to-left sentence cut into pieces by its links and smileys, or
// into words on a justified line, must also show its pieces from the right:
// the first word of a Hebrew sentence stands right of the second, a smiley
// typed after it on its left. The content is read as one paragraph by the
// bidirectional algorithm on a left-to-right base, an element standing in
// it as an object replacement character, and each line's pieces are
// ordered by the levels of their first characters (rule L2), so Latin words
// and numbers inside a right-to-left run keep their own order. The blanks
// at a fragment's ends then become fragments of their own, placed by their
// own levels: the font, drawing a fragment alone, would put them on the
// outer side of a right-to-left word, not between it and its neighbour.
//
// Content without right-to-left characters keeps its order and fragments
// and is never read by the algorithm. Everything is worked out when the
// lines are made; the lists are kept from layout to layout, so laying out
// again allocates nothing once they have grown.
class RichTextOrder {
public:
    // Whether any character of the text is written right to left, or
    // changes the direction of the text around it.
    static bool reads_right_to_left(WStringView text);

    // Before the lines are broken: the levels of the whole content when
    // any run reads right to left (RichTextRun::right_to_left); each run
    // learns where its text starts in it.
    void start(const std::vector<std::unique_ptr<RichTextRun>>& runs);
    // The fragments the words of a run's text become: the words themselves,
    // or, when the content is ordered, each with the blanks at its ends
    // (is_break_unit) apart. Valid until the next call.
    const std::vector<LineRange>& fragments_of(const RichTextRun& run,
                                               const std::vector<LineRange>& words);
    // As the lines are broken, child by child in the children's order: the
    // next child shows a fragment of a text run, or is a run's element.
    void add_fragment(const RichTextRun& run, LineRange fragment);
    void add_element(const RichTextRun& run);
    // The direction the last piece added is read in: right to left where
    // the paragraph runs right to left at both its ends, so that the
    // punctuation there stands where the sentence puts it; a piece that
    // ends in a left-to-right run is read left to right as its line is.
    TextDirection last_direction() const {
        return !pieces_.empty() && pieces_.back().ends_right_to_left ? TextDirection::right_to_left
                                                                     : TextDirection::left_to_right;
    }
    // Once the lines are broken: every line's children in their order from
    // the left.
    void finish(const std::vector<RichTextLine>& lines);

    // The child that stands at index of its line: the line's children from
    // line.first to line.end - 1 give them from the left.
    int child_at(int index) const {
        return static_cast<size_t>(index) < visual_.size() ? visual_[static_cast<size_t>(index)]
                                                           : index;
    }

    // Room for that many children, so that a layout does not allocate.
    void reserve(size_t children);

private:
    struct Piece {
        uint8_t level{0};
        bool blank{false};               // nothing but blanks, or nothing at all
        bool ends_right_to_left{false};  // odd levels at its first and last units
    };

    // Blanks at the end of a line go back to the base level (rule L1).
    void settle_line_end(const RichTextLine& line);
    // Reverses every run of pieces at each level from the highest down to
    // the lowest odd one (rule L2).
    void order_line(const RichTextLine& line);

    bool active_{false};
    std::vector<uint8_t> unit_levels_;  // one a code unit of the content
    std::vector<LineRange> fragments_;
    std::vector<Piece> pieces_;  // one a child, in the children's order
    std::vector<int> visual_;    // child indices, each line from the left
};

}  // namespace skin
