#include "framework/skin/elements/richtext/RichTextOrder.h"

#include <algorithm>
#include <numeric>

#include "framework/foundation/fonts/BidiLevels.h"
#include "framework/foundation/fonts/CharKind.h"
#include "framework/foundation/fonts/CodePoints.h"
#include "framework/skin/elements/richtext/RichTextRoom.h"
#include "framework/skin/elements/richtext/RichTextRun.h"

namespace skin {

namespace {

// What an element is to the algorithm: a neutral, which takes the
// direction of the text around it.
constexpr char32_t kObjectReplacement = 0xFFFC;
// The first character that may be written right to left (Hebrew).
constexpr WChar kFirstRightToLeft = 0x0590;

// The content's code points and their levels, kept from layout to layout
// for every rich text (GUI thread only).
struct ContentScratch {
    std::vector<char32_t> points;
    std::vector<uint8_t> levels;
};

ContentScratch& content_scratch() {
    static auto* scratch = new ContentScratch;
    return *scratch;
}

// Calls visit(code point, its units) for every code point of the content
// in order: a text run's characters, one for each other run with a node.
template <typename Visit>
void each_point(const std::vector<std::unique_ptr<RichTextRun>>& runs, Visit&& visit) {
    for (const auto& run : runs) {
        if (run->kind != RichTextRun::text_run) {
            if (!run->nodes.empty()) {
                visit(kObjectReplacement, size_t{1});
            }
            continue;
        }
        const WStringView text(run->text);
        for (size_t i = 0; i < text.size();) {
            const size_t first = i;
            const char32_t point = foundation::next_code_point(text, i);
            visit(point, i - first);
        }
    }
}

}  // namespace

bool RichTextOrder::reads_right_to_left(WStringView text) {
    for (size_t i = 0; i < text.size();) {
        if (text[i] < kFirstRightToLeft) {
            ++i;
            continue;
        }
        if (foundation::char_kind(foundation::next_code_point(text, i)) ==
            foundation::CharKind::right_to_left) {
            return true;
        }
    }
    return false;
}

void RichTextOrder::start(const std::vector<std::unique_ptr<RichTextRun>>& runs) {
    pieces_.clear();
    active_ = std::any_of(runs.begin(), runs.end(), [](const auto& run) {
        return run->kind == RichTextRun::text_run && run->right_to_left;
    });
    if (!active_) {
        return;
    }
    int32_t units = 0;
    for (const auto& run : runs) {
        run->order_start = units;
        if (run->kind == RichTextRun::text_run) {
            units += static_cast<int32_t>(run->text.size());
        } else if (!run->nodes.empty()) {
            ++units;
        }
    }
    ContentScratch& scratch = content_scratch();
    scratch.points.clear();
    each_point(runs, [&](char32_t point, size_t) { scratch.points.push_back(point); });
    foundation::bidi_levels(scratch.points, scratch.levels);
    unit_levels_.clear();
    size_t k = 0;
    each_point(runs, [&](char32_t, size_t count) {
        unit_levels_.insert(unit_levels_.end(), count, scratch.levels[k++]);
    });
}

const std::vector<LineRange>& RichTextOrder::fragments_of(const RichTextRun& run,
                                                          const std::vector<LineRange>& words) {
    if (!active_) {
        return words;
    }
    const WStringView text(run.text);
    // A blank that carries a mark (the unit after it adds no width) stays
    // with it, as in the wrap.
    const auto leading_blank = [&](int i, int end) {
        const auto unit = static_cast<size_t>(i);
        return is_break_unit(text[unit]) &&
               !(i + 1 < end && run.positions[unit + 1] == run.positions[unit]);
    };
    fragments_.clear();
    for (const LineRange& word : words) {
        const int end = word.start + word.length;
        int first = word.start;
        while (first < end && leading_blank(first, end)) {
            ++first;
        }
        int last = end;
        while (last > first && is_break_unit(text[static_cast<size_t>(last - 1)])) {
            --last;
        }
        // The blanks before, the word, the blanks after: whatever is there.
        for (const LineRange part : {LineRange{word.start, first - word.start},
                                     LineRange{first, last - first}, LineRange{last, end - last}}) {
            if (part.length > 0) {
                fragments_.push_back(part);
            }
        }
        if (word.length == 0) {
            fragments_.push_back(word);
        }
    }
    return fragments_;
}

void RichTextOrder::add_fragment(const RichTextRun& run, LineRange fragment) {
    Piece piece;
    if (active_) {
        const auto first = static_cast<size_t>(fragment.start);
        const size_t last = first + static_cast<size_t>(std::max(fragment.length - 1, 0));
        piece.blank = fragment.length == 0 ||
                      (is_break_unit(run.text[first]) && is_break_unit(run.text[last]));
        if (fragment.length > 0) {
            const auto start = static_cast<size_t>(run.order_start);
            piece.level = unit_levels_[start + first];
            piece.ends_right_to_left =
                (piece.level & 1) != 0 && (unit_levels_[start + last] & 1) != 0;
        } else if (!pieces_.empty()) {
            // No width: it goes with the piece before, never between two
            // pieces of one level.
            piece.level = pieces_.back().level;
        }
    }
    pieces_.push_back(piece);
}

void RichTextOrder::add_element(const RichTextRun& run) {
    Piece piece;
    if (active_) {
        piece.level = unit_levels_[static_cast<size_t>(run.order_start)];
    }
    pieces_.push_back(piece);
}

void RichTextOrder::finish(const std::vector<RichTextLine>& lines) {
    if (!active_) {
        visual_.clear();
        return;
    }
    visual_.resize(pieces_.size());
    std::iota(visual_.begin(), visual_.end(), 0);
    for (const RichTextLine& line : lines) {
        settle_line_end(line);
        order_line(line);
    }
}

void RichTextOrder::settle_line_end(const RichTextLine& line) {
    const int end = std::min(line.end, static_cast<int>(pieces_.size()));
    for (int i = end; i-- > line.first && pieces_[static_cast<size_t>(i)].blank;) {
        pieces_[static_cast<size_t>(i)].level = 0;
    }
}

void RichTextOrder::order_line(const RichTextLine& line) {
    const auto first = visual_.begin() + line.first;
    const auto end = visual_.begin() + std::min(line.end, static_cast<int>(visual_.size()));
    const auto level_of = [&](int child) { return pieces_[static_cast<size_t>(child)].level; };
    int highest = 0;
    int lowest = 255;
    for (auto it = first; it < end; ++it) {
        highest = std::max<int>(highest, level_of(*it));
        lowest = std::min<int>(lowest, level_of(*it));
    }
    // Reversing at an even lowest level and again below it would undo
    // itself: the reversals stop at the lowest odd level.
    for (int level = highest; level >= (lowest | 1); --level) {
        for (auto it = first; it < end;) {
            if (level_of(*it) < level) {
                ++it;
                continue;
            }
            const auto run_end =
                std::find_if(it, end, [&](int child) { return level_of(child) < level; });
            std::reverse(it, run_end);
            it = run_end;
        }
    }
}

void RichTextOrder::reserve(size_t children) {
    RichTextRoom::reserve(children, pieces_, visual_);
}

}  // namespace skin
