#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "framework/foundation/mapi/PropValue.h"

namespace foundation {

// The rows a table query hands over (freed with free_rows). The values of
// all rows lie one after another, so a window of a thousand rows costs two
// allocations, not one a row.
class RowSet {
public:
    size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    std::span<const PropValue> operator[](size_t row) const;
    std::span<const PropValue> front() const { return (*this)[0]; }

    void reserve(size_t rows, size_t values);
    // Starts a row; the values added after it belong to it.
    void begin_row() { starts_.push_back(values_.size()); }
    void add_value(PropValue value) { values_.push_back(std::move(value)); }
    void add_row(const PropRow& row);

private:
    std::vector<PropValue> values_;
    std::vector<size_t> starts_;
};

void free_rows(RowSet* rows);

}  // namespace foundation
