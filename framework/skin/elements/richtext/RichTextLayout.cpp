#include "framework/skin/elements/richtext/RichTextLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

bool ends_word(char16_t unit) {
    return unit <= 32 || unit == kZeroWidthSpace;
}

}  // namespace

std::vector<LineRange> split_words(WStringView text, LineRange range) {
    std::vector<LineRange> words;
    const int end = range.start + range.length;
    int word_start = range.start;
    for (int i = range.start; i < end; ++i) {
        if (ends_word(text[static_cast<size_t>(i)])) {
            words.push_back({word_start, i + 1 - word_start});
            word_start = i + 1;
        }
    }
    if (word_start < end) {
        words.push_back({word_start, end - word_start});
    }
    return words;
}

int line_offset(const LineSpread& spread, int index) {
    const int room = spread.available - spread.line_width;
    switch (spread.halign) {
        case HorizontalAlignment::LEFT:
            return 0;
        case HorizontalAlignment::RIGHT:
            return room;
        case HorizontalAlignment::JUSTIFY:
            if (spread.last_line || spread.children < 2) {
                return 0;
            }
            return index * room / (spread.children - 1);
        case HorizontalAlignment::CENTER:
            break;
    }
    return room / 2;
}

int block_top(VerticalAlignment valign, int available, int total) {
    int top = 0;
    switch (valign) {
        case VerticalAlignment::TOP:
            return 0;
        case VerticalAlignment::BOTTOM:
            top = available - total;
            break;
        case VerticalAlignment::VCENTER:
            top = (available - total) / 2;
            break;
    }
    return top >= 1 ? top : 0;
}

SpanInLine place_in_line(LayoutMode anchor, int room, int preferred) {
    switch (anchor) {
        case LayoutMode::CENTER:
            return {(room - preferred) / 2, preferred};
        case LayoutMode::MAX_SIDE:
            return {room - preferred, preferred};
        case LayoutMode::BOTH_SIDE:
            return {0, std::max(room, 0)};
        default:
            return {0, preferred};
    }
}

int search_fitting_size(const FitSearch& search, bool fits_at_base,
                        const std::function<bool(int size)>& fits) {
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
