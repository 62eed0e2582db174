/*
 * Works out the arithmetic of rich text layout from its arguments alone: words split at blanks,
 * control characters and zero-width spaces, a line child's horizontal offset, the block's top, the
 * height whole lines may take and a child's span inside its line. The functions share no state, so
 * they can be called in any order.
 */
#include "framework/skin/elements/richtext/RichTextLayout.h"

#include <algorithm>

namespace skin {

namespace {

constexpr char16_t kZeroWidthSpace = 0x200B;

// Units up to 32 are the space and the control characters.
bool ends_word(char16_t unit) {
    return unit <= 32 || unit == kZeroWidthSpace;
}

}  // namespace

std::vector<LineRange> split_words(WStringView text, LineRange range) {
    std::vector<LineRange> words;
    split_words(text, range, words);
    return words;
}

void split_words(WStringView text, LineRange range, std::vector<LineRange>& words) {
    words.clear();
    const int end = range.start + range.length;
    int word_start = range.start;
    for (int i = range.start; i < end; ++i) {
        if (ends_word(text[static_cast<size_t>(i)])) {
            // The ending unit stays in its word: "ab c" over {0, 4} gives {0, 3}, then {3, 1}.
            words.push_back({word_start, i + 1 - word_start});
            word_start = i + 1;
        }
    }
    if (word_start < end) {
        words.push_back({word_start, end - word_start});
    }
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
            // Multiplying before dividing keeps rounding from piling up: a room of 30 over 4
            // children gives offsets 0, 10, 20 and 30.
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
    // A block taller than the available height starts at the top instead of above it.
    return top >= 1 ? top : 0;
}

int whole_lines_height(const std::vector<RichTextLine>& lines, int available) {
    int total = 0;
    for (const RichTextLine& line : lines) {
        total += line.height;
    }
    if (total <= available) {
        return available;
    }
    int whole = 0;
    for (const RichTextLine& line : lines) {
        // Stops at the first line that does not fit.
        if (whole + line.height > available) {
            break;
        }
        whole += line.height;
    }
    return whole;
}

SpanInLine place_in_line(LayoutMode anchor, int room, int preferred) {
    switch (anchor) {
        case LayoutMode::CENTER:
            return {(room - preferred) / 2, preferred};
        case LayoutMode::MAX_SIDE:
            return {room - preferred, preferred};
        case LayoutMode::BOTH_SIDE:
            // Stretching ignores the preferred height, and a negative room gives a size of 0.
            return {0, std::max(room, 0)};
        default:
            return {0, preferred};
    }
}

}  // namespace skin
