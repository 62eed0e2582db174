#include "framework/skin/elements/vlist/VListResizing.h"

#include <algorithm>
#include <memory>

#include "framework/foundation/drawing/Approach.h"
#include "framework/skin/elements/vlist/VList.h"

// Moves every row's shown height toward its node's height; the rows above
// the anchor move the list so that the anchor keeps its place.
bool VListResizing::resize_rows(VList& list, double seconds, int anchor) {
    const double step = VList::kRowGrowSpeed * seconds;
    bool changed = false;
    int previous = list.row_above_;
    list.materialised_height_ = 0;
    list.target_height_ = 0;
    for (size_t i = 0; i < list.rows_.size();) {
        VList::Row& row = list.rows_[i];
        ListItem& node = *row.node;
        node.tick(seconds);
        const double old = row.shown_height;
        if (node.index == -1) {
            row.shown_height = std::max(0.0, old - step);
            const double shrink = old - row.shown_height;
            changed = changed || shrink != 0.0;
            if (previous < anchor && shrink != 0.0) {
                if (!list.top_reached()) {
                    list.scroll_position_ += shrink;
                } else if (list.scroll_position_ <= 0.0) {
                    list.scroll_position_ += std::min(shrink, -list.scroll_position_);
                }
            }
            if (row.shown_height <= 0.0) {
                list.destroy_row(i);
                continue;
            }
            list.materialised_height_ += VList::whole(row.shown_height);
            list.target_height_ += VList::whole(row.shown_height);
        } else {
            list.lay_out_row(node);
            approach(row.shown_height, node.height, step);
            const bool resizing = row.shown_height != node.height;
            list.resizing_rows_ += (resizing ? 1 : 0) - (row.resizing ? 1 : 0);
            row.resizing = resizing;
            list.materialised_height_ += VList::whole(row.shown_height);
            list.target_height_ += node.height;
            const double growth = row.shown_height - old;
            changed = changed || growth != 0.0;
            if (node.index < anchor) {
                list.scroll_position_ -= growth;
            } else if (node.index == anchor) {
                list.scroll_position_ -= growth / 2;
            }
            previous = node.index;
        }
        ++i;
    }
    return changed;
}

void VListResizing::fill_gaps(VList& list, int anchor) {
    list.gaps_.clear();
    int previous = list.row_above_;
    bool first = true;
    for (size_t i = 0; i < list.rows_.size(); ++i) {
        const int index = list.rows_[i].node->index;
        if (index == -1) {
            continue;
        }
        if (index > previous + 1) {
            if (first && list.scroll_position_ <= 0.0) {
                list.row_above_ = index - 1;
            } else {
                list.gaps_.push_back(VList::Gap{previous, index, i});
            }
        }
        previous = index;
        first = false;
    }
    if (previous + 1 < list.row_after_) {
        if (list.height - list.materialised_height_ - list.scroll_position_ <= 0.0) {
            list.row_after_ = previous + 1;
        } else {
            list.gaps_.push_back(VList::Gap{previous, list.row_after_, list.rows_.size()});
        }
    }
    // From the anchor down in order, then upward from the nearest above it.
    // The gaps are in order, so those below the anchor are a suffix.
    const auto below =
        std::partition_point(list.gaps_.begin(), list.gaps_.end(),
                             [anchor](const VList::Gap& gap) { return gap.next <= anchor; });
    const auto above_start = std::rotate(list.gaps_.begin(), below, list.gaps_.end());
    std::reverse(above_start, list.gaps_.end());
    for (size_t g = 0; g < list.gaps_.size(); ++g) {
        const size_t before = list.rows_.size();
        if (!fill_gap(list, list.gaps_[g], anchor)) {
            return;  // indices moved: the next tick finds the gaps afresh
        }
        const size_t added = list.rows_.size() - before;
        for (size_t later = g + 1; later < list.gaps_.size(); ++later) {
            if (list.gaps_[later].place > list.gaps_[g].place) {
                list.gaps_[later].place += added;
            }
        }
    }
}

// Creates up to the rows that may still grow at once for a gap; false when
// the provider refused a row (which is then removed from the data).
bool VListResizing::fill_gap(VList& list, const VList::Gap& gap, int anchor) {
    if (list.resizing_rows_ >= VList::kMostResizingRows) {
        return true;
    }
    const int missing = gap.next - gap.previous - 1;
    const int n = std::min(VList::kMostResizingRows - list.resizing_rows_, missing);
    int start = gap.previous + 1;
    if (gap.next <= anchor) {
        start = gap.next - n;
    } else if (gap.previous < anchor) {
        start = std::clamp(anchor - n / 2, gap.previous + 1, gap.next - n);
    }
    size_t place = gap.place;
    for (int index = start; index < start + n; ++index) {
        std::unique_ptr<ListItem> node = list.make_row(index);
        if (!node) {
            list.remove_item(index);
            return false;
        }
        list.target_height_ += node->height;
        list.rows_.insert(list.rows_.begin() + static_cast<std::ptrdiff_t>(place),
                          VList::Row{std::move(node), 0.0, true});
        ++list.resizing_rows_;
        ++place;
    }
    return true;
}
