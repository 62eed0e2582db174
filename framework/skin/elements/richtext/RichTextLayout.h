#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/WordWrap.h"
#include "framework/skin/file/Keywords.h"
#include "framework/skin/tree/LayoutMode.h"

namespace skin {

// The arithmetic of rich text layout, kept apart from the nodes so that each
// rule can be checked on its own: lines, words, alignment offsets and the
// search for a font size at which the content fits.

// One line of a rich text: the children first .. end - 1 (indices into the
// element's children) and the line's size in pixels.
struct RichTextLine {
    int first{0};
    int end{0};
    int height{0};
    int width{0};
};

// The words of text[start, start + length) for a justified line: each word
// ends just after a blank, a control character or a zero-width space, which
// stays with it, so the gaps spread between words are the only extra room. A
// rest without such a character is the last word. An empty range has no words.
std::vector<LineRange> split_words(WStringView text, LineRange range);
// The same into words, replacing what they held (a kept vector is reused).
void split_words(WStringView text, LineRange range, std::vector<LineRange>& words);

// How far a line's children move right from the line's left edge.
struct LineSpread {
    HorizontalAlignment halign{HorizontalAlignment::CENTER};
    int available{0};   // the element's width
    int line_width{0};  // the children with their borders
    int children{0};    // visible children on the line
    bool last_line{false};
};
// The offset of the child at index (among the line's visible children).
// Justified lines spread their children over the whole width, except the
// last line and lines of one child, which stay at the left.
int line_offset(const LineSpread& spread, int index);

// The top of the block of lines inside the element's height: centred or at
// the bottom only when that leaves at least a pixel; otherwise the top.
int block_top(VerticalAlignment valign, int available, int total);

// How much of the element's height, from its top, the lines may be drawn in
// when a line the element cuts is left out: all of it when every line fits
// (the block is then never pushed above the top), else the height of the
// lines that fit completely.
int whole_lines_height(const std::vector<RichTextLine>& lines, int available);

// A child's offset and height inside the room its line leaves it, by its
// vertical anchor: centred, at the bottom, stretched, or at the top.
struct SpanInLine {
    int offset{0};
    int size{0};
};
SpanInLine place_in_line(LayoutMode anchor, int room, int preferred);

// The font size search of "fit_height": a halving search for the largest
// size between the floor and the base size at which the content fits.
struct FitSearch {
    int base{0};        // the element's font size: where the search starts
    int fit_height{0};  // the smallest size the skin allows
};

// The smallest size the search ever tries, whatever the skin asks: a
// "fit_height" of 0 or below would otherwise shrink the text to nothing.
constexpr int kMinimumFitSize = 4;

// fits(size) lays the content out at size and tells whether it fits; it is
// called for every size tried after the base, and the content is left laid
// out at the size returned (the last one tried). fits_at_base is the answer
// for the base size, which the caller has already laid out. The search never
// leaves [max(fit_height, kMinimumFitSize), base] and always ends: it
// halves its step each round and gives up at the floor.
// A template, so that the layout's lambda is called directly: a
// std::function made on every layout could allocate.
template <typename Fits>
int search_fitting_size(const FitSearch& search, bool fits_at_base, Fits&& fits) {
    const int floor = std::max(search.fit_height, kMinimumFitSize);
    int current = search.base;
    // The step halves every round, so sizes like 1.5 apart are reachable;
    // each size tried is the truncated sum.
    double step = search.base - floor;
    bool fitting = fits_at_base;
    while (true) {
        int next = current;
        if (!fitting) {
            if (current <= floor) {
                break;
            }
            // Always at least one point down, so the search reaches the
            // floor however small the step has become.
            next = std::min(static_cast<int>(std::trunc(current - step)), current - 1);
            next = std::max(next, floor);
        } else {
            if (current >= search.base || step < 1) {
                break;
            }
            next = std::min(static_cast<int>(std::trunc(current + step)), search.base);
        }
        current = next;
        fitting = fits(current);
        step /= 2;
        if (step == 0) {
            break;
        }
    }
    return current;
}

}  // namespace skin
