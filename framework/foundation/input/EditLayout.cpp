#include "framework/foundation/input/EditLayout.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace

size_t edit_step_forward(WStringView text, size_t index) {
    if (index >= text.size()) {
        return text.size();
    }
    return splits_pair(text, index + 1) ? index + 2 : index + 1;
}

size_t edit_step_back(WStringView text, size_t index) {
    index = std::min(index, text.size());
    if (index == 0) {
        return 0;
    }
    return splits_pair(text, index - 1) ? index - 2 : index - 1;
}

size_t edit_snap(WStringView text, size_t index) {
    index = std::min(index, text.size());
    return splits_pair(text, index) ? index - 1 : index;
}

void EditLayout::lay_out(WStringView text, WChar mask, const Font& font, EditLines lines,
                         int wrap_width) {
    text_.assign(text);
    display_ = text_;
    if (mask != 0) {
        for (size_t i = 0; i < display_.size(); ++i) {
            const bool line_break =
                lines == EditLines::multi && splits_pair(text_, i + 1) && text_[i] == u'\r';
            if (line_break) {
                ++i;
            } else {
                display_[i] = mask;
            }
        }
    }
    extents_.clear();
    line_height_ = font.measure(display_, -1, &extents_).height;
    lines_.clear();
    if (lines == EditLines::single) {
        lines_.push_back({0, text_.size(), text_.size(), false});
    } else {
        size_t first = 0;
        for (;;) {
            const size_t found = text_.find(u"\r\n", first);
            if (found == WString::npos) {
                lay_out_paragraph(first, text_.size(), text_.size(), wrap_width);
                break;
            }
            lay_out_paragraph(first, found, found + 2, wrap_width);
            first = found + 2;
        }
    }
    width_ = 0;
    for (size_t line = 0; line < lines_.size(); ++line) {
        width_ = std::max(width_, line_width(line));
    }
}

void EditLayout::lay_out_paragraph(size_t first, size_t last, size_t next, int wrap_width) {
    size_t start = first;
    for (;;) {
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

// The end of the longest run from start that fits the width: at least one
// caret step, at most last.
size_t EditLayout::fit_end(size_t start, size_t last, int wrap_width) const {
    size_t end = std::min(edit_step_forward(text_, start), last);
    while (end < last) {
        const size_t further = std::min(edit_step_forward(text_, end), last);
        if (prefix(further) - prefix(start) > wrap_width) {
            break;
        }
        end = further;
    }
    return end;
}

// Where a line that fits up to fit ends: past the blanks at fit, else after
// the last blank before it, else at fit itself (a word longer than the line).
size_t EditLayout::wrap_point(size_t start, size_t fit, size_t last) const {
    if (is_blank(text_[fit])) {
        size_t end = fit;
        while (end < last && is_blank(text_[end])) {
            ++end;
        }
        return end;
    }
    for (size_t i = fit; i > start; --i) {
        if (is_blank(text_[i - 1])) {
            return i;
        }
    }
    return fit;
}

size_t EditLayout::line_of(size_t index) const {
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), index,
                                        [](size_t i, const EditLine& l) { return i < l.start; });
    return after == lines_.begin() ? 0 : static_cast<size_t>(after - lines_.begin()) - 1;
}

int EditLayout::x_in_line(size_t line, size_t index) const {
    const EditLine& l = lines_[std::min(line, lines_.size() - 1)];
    return prefix(std::clamp(index, l.start, l.end)) - prefix(l.start);
}

int EditLayout::line_width(size_t line) const {
    return x_in_line(line, lines_[std::min(line, lines_.size() - 1)].end);
}

size_t EditLayout::line_last(size_t line) const {
    const EditLine& l = lines_[std::min(line, lines_.size() - 1)];
    return l.wrapped ? edit_step_back(text_, l.end) : l.end;
}

size_t EditLayout::index_at(size_t line, int x) const {
    line = std::min(line, lines_.size() - 1);
    const size_t last = line_last(line);
    size_t best = lines_[line].start;
    int best_distance = std::abs(x);
    for (size_t i = best; i < last;) {
        i = edit_step_forward(text_, i);
        const int distance = std::abs(x - x_in_line(line, i));
        if (distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

}  // namespace foundation
