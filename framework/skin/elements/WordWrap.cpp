#include "framework/skin/elements/WordWrap.h"

#include "framework/foundation/fonts/LineBreaks.h"

namespace skin {

namespace {

constexpr WChar kLineFeed = u'\n';

// The cut-off point of a wrap in progress: lines made so far and where the
// current one starts.
class Wrapper {
public:
    Wrapper(std::span<const int> widths, int max_width, int first_indent,
            std::vector<LineRange>& lines)
        : widths_(widths), max_width_(max_width), first_indent_(first_indent), lines_(lines) {
        lines_.clear();
    }

    // Units word_start .. word_end - 1: the break unit at word_start (none
    // for the first word, word_start -1), then the word up to the next break.
    void take_word(WStringView text, int word_start, int word_end) {
        for (int i = word_start < 0 ? 0 : word_start; i < word_end; ++i) {
            if (text[static_cast<size_t>(i)] == kLineFeed) {
                end_line(i, i + 1);
                continue;
            }
            const int indent = lines_.empty() ? first_indent_ : 0;
            if (indent + width(start_ - 1, i) <= max_width_) {
                continue;
            }
            if (width(word_start, word_end - 1) <= max_width_) {
                // The word fits on a line of its own: it starts the next one.
                const int end = word_start > start_ ? word_start : start_;
                if (end > start_ || indent != 0) {
                    end_line(end, word_start + 1);
                }
            } else if (i > start_ ? adds_width(i) : indent != 0) {
                const int cut = cut_before(text, i);
                end_line(cut, cut);
            }
        }
    }

    void finish(int length) { lines_.push_back({start_, length - start_}); }

    // Whether the break unit at i is the base of a cluster that goes on
    // after it (a blank with a combining mark): the next unit, no break of
    // its own, then has the same width. A line feed always breaks.
    bool joins_next(WStringView text, int i) const {
        const auto next = static_cast<size_t>(i) + 1;
        if (text[next - 1] == kLineFeed || next == text.size() || is_break_unit(text[next])) {
            return false;
        }
        return !adds_width(i + 1);
    }

    // Whether the unit at i shares the width of the one before it: the
    // following units of a cluster (the low half of a surrogate pair, a
    // mark on its base, the rest of an emoji sequence) all have their
    // cluster's width, so a line that started before them takes them too.
    bool adds_width(int i) const { return at(i) != at(i - 1); }

private:
    // Where a word too wide for a line is cut when the unit at i does not
    // fit: before it, unless it is an ideographic full stop, comma or closing
    // bracket, which never starts a line: the character before it then goes
    // down with it.
    int cut_before(WStringView text, int i) const {
        const char32_t unit = text[static_cast<size_t>(i)];
        if (!(foundation::is_ideographic(unit) && foundation::never_starts_line(unit))) {
            return i;
        }
        int before = i - 1;
        while (before > start_ && !adds_width(before)) {
            --before;
        }
        return before > start_ ? before : i;
    }

    // The cumulative width at i; nothing before the text, and a short array
    // reads as if the missing units had no width.
    int at(int i) const {
        if (i < 0 || widths_.empty()) {
            return 0;
        }
        const size_t index = static_cast<size_t>(i);
        return index < widths_.size() ? widths_[index] : widths_.back();
    }
    // The width of the units after `before` up to and including last.
    int width(int before, int last) const { return at(last) - at(before); }

    void end_line(int end, int next_start) {
        lines_.push_back({start_, end - start_});
        start_ = next_start;
    }

    std::span<const int> widths_;
    int max_width_;
    int first_indent_;
    std::vector<LineRange>& lines_;
    int start_{0};
};

}  // namespace

std::vector<LineRange> word_wrap(WStringView text, int max_width, std::span<const int> widths,
                                 int first_indent) {
    std::vector<LineRange> lines;
    word_wrap(text, max_width, widths, first_indent, lines);
    return lines;
}

void word_wrap(WStringView text, int max_width, std::span<const int> widths, int first_indent,
               std::vector<LineRange>& lines) {
    Wrapper wrapper(widths, max_width, first_indent, lines);
    const int length = static_cast<int>(text.size());
    int word_start = -1;
    for (int i = 0; i < length; ++i) {
        if (is_break_unit(text[static_cast<size_t>(i)]) && !wrapper.joins_next(text, i)) {
            wrapper.take_word(text, word_start, i);
            word_start = i;
        }
    }
    wrapper.take_word(text, word_start, length);
    wrapper.finish(length);
}

}  // namespace skin
