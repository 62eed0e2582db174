#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "framework/platform/text/WString.h"
#include "framework/skin/SkinNamespace.h"

namespace skin {

// One line of a wrapped text: a range of code units.
struct LineRange {
    int32_t start{0};
    int32_t length{0};

    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// Whether lines break before the unit: a blank or any other unit up to 32,
// or U+200B (zero-width space). These are the blanks at a word's ends.
inline bool is_break_unit(WChar unit) {
    return unit <= 32 || unit == 0x200B;
}

// Breaks text into lines no wider than max_width. widths[i] is the width of
// text[0 .. i] measured as one line (as Font::measure gives it), so the
// lines keep the spacing of the one-line measure. The first line is
// first_indent narrower.
//
// Lines break before a blank or any other unit up to 32 and before U+200B;
// the break unit that ends a line belongs to neither line. A line feed always
// ends a line, and a text ending with one has an empty last line. A word
// wider than a whole line is cut at the unit that does not fit. There is at
// least one line.
//
// Units are code units, and the widths tell which of them belong together:
// every unit of a cluster (a surrogate pair, a base with its marks, an emoji
// sequence) has the whole cluster's width, as Font::measure gives them. A
// line therefore starts only where a cluster does: a word is cut only
// before a unit that adds width, also when one cluster is wider than the
// line, and a blank that carries a mark is no break.
std::vector<LineRange> word_wrap(WStringView text, int max_width, std::span<const int> widths,
                                 int first_indent);
// The same into lines, replacing what they held: a caller that keeps the
// vector wraps again without allocating once it has grown.
void word_wrap(WStringView text, int max_width, std::span<const int> widths, int first_indent,
               std::vector<LineRange>& lines);

}  // namespace skin
