#include "framework/skin/elements/vlist/VListSpareRows.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "framework/skin/elements/vlist/VList.h"
#include "framework/skin/elements/vlist/VListState.h"

namespace skin {

void VListSpareRows::keep(std::unique_ptr<ListItem> row, size_t rows_now) {
    most_rows_ = std::max(most_rows_, rows_now);
    if (!row || rows_.size() >= most_rows_ + VList::kRefillMargin) {
        return;
    }
    row->index = -1;
    rows_.push_back(std::move(row));
}

std::unique_ptr<ListItem> VListSpareRows::take(const std::type_info& type) {
    // The row that left last first: its nodes are the likeliest to be warm.
    for (size_t i = rows_.size(); i-- > 0;) {
        const ListItem& spare = *rows_[i];
        if (typeid(spare) == type) {
            std::unique_ptr<ListItem> row = std::move(rows_[i]);
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(i));
            return row;
        }
    }
    return nullptr;
}

void VListSpareRows::invalidate_layout() {
    for (auto& spare : rows_) {
        spare->invalidate_layout();
    }
}

void VListSpareRows::make_ahead(VListState& state, size_t fling_rows) {
    most_rows_ = std::max(most_rows_, fling_rows);
    rows_.reserve(std::max(VList::kSpareRoom, most_rows_ + VList::kRefillMargin));
    if (state.rows.size() + rows_.size() >= fling_rows) {
        return;
    }
    // The rows made are held apart until all are made: the provider would
    // take a row kept on the way for the next index. A kept row it takes
    // instead of making one counts once.
    std::vector<std::unique_ptr<ListItem>> ahead;
    const bool below = !state.end_reached();
    const int step = below ? 1 : -1;
    const int first = below ? state.row_after : state.row_above;
    for (int index = first;
         state.rows.size() + rows_.size() + ahead.size() < fling_rows && index >= 0 &&
         index < state.count && static_cast<size_t>(std::abs(index - first)) < fling_rows;
         index += step) {
        std::unique_ptr<ListItem> row = state.work.make_row(index);
        if (!row) {
            break;
        }
        ahead.push_back(std::move(row));
    }
    for (auto& row : ahead) {
        keep(std::move(row), state.rows.size());
    }
}

}  // namespace skin
