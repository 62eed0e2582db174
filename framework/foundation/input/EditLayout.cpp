/*
 * Computes where the UTF-16 units of an edit's text are drawn and where its caret may stand. The
 * free step functions judge positions by the text alone, keeping "\r\n" and surrogate pairs whole.
 * lay_out copies the text and builds the displayed (optionally masked) copy. It splits the text
 * into paragraphs at each "\r\n", and the scratch TextLine gives each paragraph's prefix widths
 * and cluster starts for wrapping. Each resulting line is then laid out again alone to record its
 * caret x's, its width and its clusters' boxes. stops_ starts from unit pairs and is narrowed by
 * both passes, and every query afterwards reads these arrays, so lay_out must run whenever the
 * text, font or width changes.
 */
#include "framework/foundation/input/EditLayout.h"

#include <cstdlib>
#include <iterator>

#include "framework/foundation/fonts/CodePoints.h"
#include "framework/foundation/fonts/LineBreaks.h"
#include "framework/foundation/fonts/TextLine.h"

namespace foundation {

namespace {

bool is_high_surrogate(WChar unit) {
    return unit >= 0xD800 && unit < 0xDC00;
}

bool is_low_surrogate(WChar unit) {
    return unit >= 0xDC00 && unit < 0xE000;
}

// Whether the units at index - 1 and index belong together.
bool splits_pair(WStringView text, size_t index) {
    // Position 0 and the end are always boundaries.
    if (index == 0 || index >= text.size()) {
        return false;
    }
    const WChar before = text[index - 1];
    const WChar after = text[index];
    return (before == u'\r' && after == u'\n') ||
           (is_high_surrogate(before) && is_low_surrogate(after));
}

bool is_blank(WChar unit) {
    return unit == u' ' || unit == u'\t';
}

// The code point that ends at unit index - 1.
char32_t code_point_before(WStringView text, size_t index) {
    // Needs index >= 1. It steps back over a whole surrogate pair so that next_code_point decodes
    // it as one code point.
    size_t first = index - 1;
    if (first > 0 && is_low_surrogate(text[first]) && is_high_surrogate(text[first - 1])) {
        --first;
    }
    return next_code_point(text, first);
}

}  // namespace

// For example, in "a\r\nb" a step from 1 jumps over the break to 3.
size_t edit_step_forward(WStringView text, size_t index) {
    if (index >= text.size()) {
        return text.size();
    }
    return splits_pair(text, index + 1) ? index + 2 : index + 1;
}

// In "a\r\nb" a step back from 3 lands on 1, before the break.
size_t edit_step_back(WStringView text, size_t index) {
    index = std::min(index, text.size());
    if (index == 0) {
        return 0;
    }
    return splits_pair(text, index - 1) ? index - 2 : index - 1;
}

size_t edit_snap(WStringView text, size_t index) {
    index = std::min(index, text.size());
    // An index between the two units of a pair moves to the pair's start, e.g. 2 in "a\r\nb"
    // becomes 1.
    return splits_pair(text, index) ? index - 1 : index;
}

void EditLayout::lay_out(WStringView text, WChar mask, const Font& font, EditLines lines,
                         int wrap_width) {
    text_.assign(text);
    make_display(mask, lines);
    // The height comes from measuring an empty text, so it is the same however the text reads.
    line_height_ = font.measure(u"", -1, nullptr).height;
    // At first a position is a stop unless it splits a pair. measure_paragraph and measure_line
    // later clear the stops that fall inside clusters.
    stops_.resize(text_.size() + 1);
    for (size_t i = 0; i <= text_.size(); ++i) {
        stops_[i] = splits_pair(text_, i) ? 0 : 1;
    }
    // Zero-filled; only multi-line layout fills it, since a single line is never wrapped.
    before_.assign(text_.size() + 1, 0);
    TextLine& laid_out = scratch_text_line();
    FontRep& rep = font.rep();
    lines_.clear();
    if (lines == EditLines::single) {
        // A single line has next equal to end: nothing follows it.
        lines_.push_back({0, text_.size(), text_.size(), false});
    } else {
        size_t first = 0;
        for (;;) {
            // The two units of each "\r\n" belong to no line. The line before the break ends at
            // found, and the next paragraph starts at found + 2.
            const size_t found = text_.find(u"\r\n", first);
            const size_t last = found == WString::npos ? text_.size() : found;
            laid_out.lay_out(rep, WStringView(display_).substr(first, last - first));
            measure_paragraph(laid_out, first, last);
            if (found == WString::npos) {
                lay_out_paragraph(first, last, last, wrap_width);
                break;
            }
            lay_out_paragraph(first, last, found + 2, wrap_width);
            first = found + 2;
        }
    }
    caret_first_.clear();
    carets_.clear();
    widths_.clear();
    boxes_.assign(text_.size(), EditSpan{});
    width_ = 0;
    // Each line is laid out again by itself, as it is drawn, because a wrap can split a run and
    // change its order and shaping.
    for (size_t line = 0; line < lines_.size(); ++line) {
        const EditLine& l = lines_[line];
        laid_out.lay_out(rep, WStringView(display_).substr(l.start, l.end - l.start));
        measure_line(laid_out, line);
        width_ = std::max(width_, widths_[line]);
    }
}

void EditLayout::make_display(WChar mask, EditLines lines) {
    display_ = text_;
    if (mask == 0) {
        return;
    }
    for (size_t i = 0; i < display_.size(); ++i) {
        // In a multi-line edit the '\r' of a "\r\n" is kept and ++i skips its '\n'. For example,
        // "ab\r\ncd" with mask '*' becomes "**\r\n**".
        const bool line_break =
            lines == EditLines::multi && splits_pair(text_, i + 1) && text_[i] == u'\r';
        if (line_break) {
            ++i;
        } else {
            display_[i] = mask;
        }
    }
}

// The widths the paragraph's units take, in typing order, and where its
// clusters start, for wrapping it.
void EditLayout::measure_paragraph(TextLine& laid_out, size_t first, size_t last) {
    // i runs through last inclusive, so before_[last] holds the width of the whole paragraph.
    for (size_t i = first; i <= last; ++i) {
        before_[i] = laid_out.extent_before(i - first);
        if (!laid_out.starts_cluster(i - first)) {
            stops_[i] = 0;
        }
    }
}

void EditLayout::lay_out_paragraph(size_t first, size_t last, size_t next, int wrap_width) {
    size_t start = first;
    for (;;) {
        // The loop always progresses: fit_end returns at least one cluster past start, and
        // wrap_point never returns start. A wrapped line's next equals its end, so the following
        // line starts exactly there.
        const size_t fit = fit_end(start, last, wrap_width);
        const size_t wrap = fit == last ? last : wrap_point(start, fit, last);
        if (wrap == last) {
            lines_.push_back({start, last, next, false});
            return;
        }
        lines_.push_back({start, wrap, wrap, true});
        start = wrap;
    }
}

// The end of the longest run of whole clusters from start that fits the
// width: at least one cluster, at most last.
size_t EditLayout::fit_end(size_t start, size_t last, int wrap_width) const {
    // The next stop after index, never past last.
    const auto next_stop = [&](size_t index) {
        do {
            ++index;
        } while (index < last && !stops_[index]);
        return index;
    };
    if (start >= last) {
        return last;
    }
    // The first cluster is taken even when it alone is wider than the line.
    size_t end = next_stop(start);
    while (end < last) {
        const size_t further = next_stop(end);
        // Widths come from the paragraph's prefix widths. For example, with before_ 0, 10, 20, 30,
        // a width of 25 and a start of 0, end moves to 1 and then 2; at 3, the width of 30 exceeds
        // 25, so the result is 2.
        if (before_[further] - before_[start] > wrap_width) {
            break;
        }
        end = further;
    }
    return end;
}

// Where a line that fits up to fit ends: past the blanks at fit, else at the
// last break before it (after a blank, beside an ideograph), else at fit
// itself (a word longer than the line).
size_t EditLayout::wrap_point(size_t start, size_t fit, size_t last) const {
    // fit < last here. The blanks at fit, and any marks on them, stay on this line, so the next
    // line starts with a non-blank.
    if (is_blank(text_[fit])) {
        size_t end = fit;
        // Marks on a blank go with it.
        while (end < last && (is_blank(text_[end]) || !stops_[end])) {
            ++end;
        }
        return end;
    }
    // Searches back only to start + 1 and only at stops, so the line keeps at least one cluster.
    for (size_t i = fit; i > start; --i) {
        if (stops_[i] && breaks_before(i)) {
            return i;
        }
    }
    return fit;
}

// Whether a line may break between units index - 1 and index.
bool EditLayout::breaks_before(size_t index) const {
    // A break is always allowed after a blank.
    if (is_blank(text_[index - 1])) {
        return true;
    }
    // Otherwise a break is allowed only beside an ideograph. It must not come before a blank,
    // before a character that never starts a line, or after one that never ends a line.
    const char32_t before = code_point_before(text_, index);
    size_t i = index;
    const char32_t after = next_code_point(text_, i);
    return (is_ideographic(before) || is_ideographic(after)) && !is_blank(text_[index]) &&
           !never_starts_line(after) && !never_ends_line(before);
}

// The caret's x at each position of the line, where each cluster is drawn,
// and the caret positions inside clusters the line's own layout joins.
void EditLayout::measure_line(TextLine& laid_out, size_t line) {
    const EditLine& l = lines_[line];
    // A line holds end - start + 1 caret positions, stored from this offset in carets_.
    caret_first_.push_back(carets_.size());
    for (size_t i = 0; i <= l.end - l.start; ++i) {
        carets_.push_back(laid_out.caret_x(i));
        // Positions inside a cluster of the line's own layout lose their stop. The line's two ends
        // keep theirs.
        if (i > 0 && i < l.end - l.start && !laid_out.starts_cluster(i)) {
            stops_[l.start + i] = 0;
        }
    }
    widths_.push_back(laid_out.width());
    place_clusters(laid_out, l.start, l.end - l.start);
}

// Each cluster's box, where the line draws it.
void EditLayout::place_clusters(const TextLine& laid_out, size_t first, size_t length) {
    // Every unit of a cluster gets the same box. for_each_span relies on this to add each cluster
    // once.
    for (size_t unit = 0; unit < length;) {
        size_t end = unit + 1;
        while (end < length && !laid_out.starts_cluster(end)) {
            ++end;
        }
        const TextLine::Span span = laid_out.cluster_span(unit);
        std::fill(boxes_.begin() + static_cast<std::ptrdiff_t>(first + unit),
                  boxes_.begin() + static_cast<std::ptrdiff_t>(first + end),
                  EditSpan{span.left, span.right});
        unit = end;
    }
}

size_t EditLayout::step_forward(size_t index) const {
    if (index >= text_.size()) {
        return text_.size();
    }
    const EditLine& l = lines_[line_of(index)];
    // At the end of a line that ends in a break, the step goes past the break. A wrapped line's
    // end counts as the next line's start.
    if (index >= l.end) {
        return l.next;  // past a line break
    }
    do {
        ++index;
    } while (index < l.end && !stops_[index]);
    return index;
}

size_t EditLayout::step_back(size_t index) const {
    index = std::min(index, text_.size());
    if (index == 0) {
        return 0;
    }
    size_t line = line_of(index);
    // Between the '\r' and the '\n' of a break: back to the line's end.
    if (index > lines_[line].end) {
        return lines_[line].end;  // inside a line break
    }
    // Here line is never 0, since index > 0. Leaving a line's start goes before the previous
    // line's break, or into the previous line when it was wrapped.
    if (index == lines_[line].start) {
        --line;
        if (!lines_[line].wrapped) {
            return lines_[line].end;  // before a line break
        }
    }
    const size_t start = lines_[line].start;
    do {
        --index;
    } while (index > start && !stops_[index]);
    return index;
}

size_t EditLayout::snap(size_t index) const {
    index = std::min(index, text_.size());
    const EditLine& l = lines_[line_of(index)];
    if (index > l.end) {
        return l.end;
    }
    // Moves back to the cluster's start, but never past the line's start.
    while (index > l.start && !stops_[index]) {
        --index;
    }
    return index;
}

size_t EditLayout::line_of(size_t index) const {
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                        [](size_t i, const EditLine& l) { return i < l.start; });
    return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
}

int EditLayout::x_in_line(size_t line, size_t index) const {
    line = std::min(line, lines_.size() - 1);
    const EditLine& l = lines_[line];
    // The index is clamped to the line, so positions outside it take the x of its nearer end.
    return carets_[caret_first_[line] + std::clamp(index, l.start, l.end) - l.start];
}

int EditLayout::line_width(size_t line) const {
    return widths_[std::min(line, lines_.size() - 1)];
}

size_t EditLayout::line_last(size_t line) const {
    const EditLine& l = lines_[std::min(line, lines_.size() - 1)];
    if (!l.wrapped) {
        return l.end;
    }
    // A wrapped line's end is the next line's start, so its last position is the start of its
    // final cluster.
    size_t last = l.end - 1;
    while (last > l.start && !stops_[last]) {
        --last;
    }
    return last;
}

size_t EditLayout::index_at(size_t line, int x) const {
    line = std::min(line, lines_.size() - 1);
    const size_t last = line_last(line);
    size_t best = lines_[line].start;
    int best_distance = std::abs(x - x_in_line(line, best));
    // Scans every stop of the line. The strict < keeps the earlier position on a tie: carets at 0
    // and 8 with x 4 give the one at 0.
    for (size_t i = best + 1; i <= last; ++i) {
        if (!stops_[i]) {
            continue;
        }
        const int distance = std::abs(x - x_in_line(line, i));
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace foundation
