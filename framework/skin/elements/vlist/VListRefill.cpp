#include "framework/skin/elements/vlist/VListRefill.h"

#include <algorithm>
#include <memory>

#include "framework/skin/elements/vlist/VList.h"

void VListRefill::refill(VList& list) {
    if (!list.provider_) {
        return;
    }
    const double viewport = list.viewport_height();
    int empty_budget = VList::kRefillMargin;
    // Rows that left below go first, so that the rows coming in above can
    // be the same rows bound again.
    drop_below(list, viewport);
    refill_above(list, empty_budget);
    if (list.highlight_speed_ < 0.0 && list.top_reached()) {
        list.scroll_position_ =
            std::min(list.scroll_position_, static_cast<double>(list.scroll_border_min));
    }
    drop_above(list);
    refill_below(list, viewport, empty_budget);
    if (list.highlight_speed_ > 0.0 && list.row_above_ != -1 && list.end_reached()) {
        list.scroll_position_ = std::max(
            list.scroll_position_, viewport - list.materialised_height_ - list.scroll_border_max);
    }
    drop_below(list, viewport);
    if (list.refill_pending_) {
        close_bottom_gap(list, viewport, empty_budget);
        list.refill_pending_ = false;
    }
}

void VListRefill::grow_clamp(VList& list) {
    if (!list.grow) {
        return;
    }
    const double lowest = list.height - list.scroll_border_max - list.materialised_height_;
    if (list.end_reached() && lowest > list.scroll_position_) {
        list.scroll_position_ = lowest;
        list.velocity_ = 0.0;
    }
    if (list.top_reached() && list.scroll_position_ > list.scroll_border_min) {
        list.scroll_position_ = list.scroll_border_min;
        list.velocity_ = 0.0;
    }
}

// Makes the row with index row above and puts it first, without moving the
// list; false when the data has no such row any more (it is removed).
bool VListRefill::prepend_row(VList& list, int& empty_budget) {
    std::unique_ptr<ListItem> node = list.make_row(list.row_above_);
    if (!node) {
        list.remove_item(list.row_above_);
        return false;
    }
    const int node_height = node->height;
    empty_budget -= node_height == 0 ? 1 : 0;
    list.rows_.insert(list.rows_.begin(),
                      VList::Row{std::move(node), static_cast<double>(node_height), false});
    list.materialised_height_ += node_height;
    list.target_height_ += node_height;
    --list.row_above_;
    return true;
}

void VListRefill::refill_above(VList& list, int& empty_budget) {
    while (!list.top_reached() && list.scroll_position_ > 0 && empty_budget > 0) {
        if (prepend_row(list, empty_budget)) {
            // The rows below keep their place.
            list.scroll_position_ -= list.rows_.front().node->height;
        }
    }
}

void VListRefill::drop_above(VList& list) {
    auto& rows = list.rows_;
    while (!rows.empty() && rows.front().shown_height < -list.scroll_position_) {
        const int shown = VList::whole(rows.front().shown_height);
        list.scroll_position_ += shown;
        list.materialised_height_ -= shown;
        list.target_height_ -= shown;
        if (rows.front().node->index != -1) {
            list.row_above_ = rows.front().node->index;
        }
        list.destroy_row(0);
    }
}

void VListRefill::refill_below(VList& list, double viewport, int& empty_budget) {
    while (!list.end_reached() && list.materialised_height_ + list.scroll_position_ < viewport &&
           empty_budget > 0) {
        std::unique_ptr<ListItem> node = list.make_row(list.row_after_);
        if (!node) {
            --list.count_;
            continue;
        }
        const int node_height = node->height;
        empty_budget -= node_height == 0 ? 1 : 0;
        list.rows_.push_back(VList::Row{std::move(node), static_cast<double>(node_height), false});
        list.materialised_height_ += node_height;
        list.target_height_ += node_height;
        ++list.row_after_;
    }
}

void VListRefill::drop_below(VList& list, double viewport) {
    auto& rows = list.rows_;
    while (!rows.empty() &&
           list.materialised_height_ + list.scroll_position_ - rows.back().shown_height >
               viewport) {
        const int shown = VList::whole(rows.back().shown_height);
        list.materialised_height_ -= shown;
        list.target_height_ -= shown;
        if (rows.back().node->index != -1) {
            list.row_after_ = rows.back().node->index;
        }
        list.destroy_row(rows.size() - 1);
    }
}

// After a reset or a new layout the rows may end above the bottom border:
// the list moves down as far as the top allows, then rows from above fill
// the rest so that the last row ends at the border.
void VListRefill::close_bottom_gap(VList& list, double viewport, int& empty_budget) {
    const double bottom = viewport - list.scroll_border_max;
    const double gap = bottom - list.materialised_height_ - list.scroll_position_;
    if (gap > 0) {
        list.scroll_position_ =
            std::min(list.scroll_position_ + gap, static_cast<double>(list.scroll_border_min));
    }
    while (!list.top_reached() && list.materialised_height_ + list.scroll_position_ < bottom &&
           empty_budget > 0) {
        const double remaining = bottom - list.materialised_height_ - list.scroll_position_;
        if (prepend_row(list, empty_budget)) {
            const int added = list.rows_.front().node->height;
            if (added > remaining) {
                list.scroll_position_ -= added - remaining;
            }
        }
    }
}
