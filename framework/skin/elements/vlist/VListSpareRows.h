#pragma once

#include <cstddef>
#include <memory>
#include <typeinfo>
#include <vector>

#include "framework/skin/SkinNamespace.h"
#include "framework/skin/elements/vlist/ListItem.h"

namespace skin {

struct VListState;

// The rows a kinetic list keeps, unbound (index -1), when they leave the
// view, for its provider to bind again to the rows that come in; and the rows
// it makes ahead, before a fling needs them, so that no frame of a fling
// makes a row. As many are kept as the list has held at once, and a few.
class VListSpareRows {
public:
    // Keeps the row unless as many are kept as the list has held at once
    // (rows_now or more before) and some; else destroys it.
    void keep(std::unique_ptr<ListItem> row, size_t rows_now);
    // The row that left last of exactly that class; null when none is kept.
    std::unique_ptr<ListItem> take(const std::type_info& type);
    // Destroys every kept row.
    void clear() { rows_.clear(); }
    size_t size() const { return rows_.size(); }
    void reserve(size_t room) { rows_.reserve(room); }
    // A kept row is laid out again when it comes back.
    void invalidate_layout();
    // Makes the rows past the view (below it, or above it at the end) until
    // the rows in view and the kept ones are as many as fling_rows, keeps
    // them, and makes room for as many kept rows as may come, so that
    // neither a fling nor keeping a row allocates.
    void make_ahead(VListState& state, size_t fling_rows);

private:
    std::vector<std::unique_ptr<ListItem>> rows_;
    // The most rows the list has held at once, or has made room for.
    size_t most_rows_{0};
};

}  // namespace skin
