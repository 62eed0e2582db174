/*
 * Rows are ranges of one value vector: starts_ holds each row's first index, and a row ends where
 * the next starts, the last at the vector's end.
 */
#include "framework/foundation/mapi/RowSet.h"

namespace foundation {

std::span<const PropValue> RowSet::operator[](size_t row) const {
    const size_t end = row + 1 < starts_.size() ? starts_[row + 1] : values_.size();
    return std::span<const PropValue>(values_.data() + starts_[row], end - starts_[row]);
}

void RowSet::reserve(size_t rows, size_t values) {
    starts_.reserve(rows);
    values_.reserve(values);
}

void RowSet::add_row(const PropRow& row) {
    begin_row();
    values_.insert(values_.end(), row.begin(), row.end());
}

void free_rows(RowSet* rows) {
    delete rows;
}

}  // namespace foundation
