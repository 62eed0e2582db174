/*
 * Keeps a read position over rows that a Source supplies, so callers page through a table with
 * seek_row and query_rows; of_rows wraps a vector held in memory. The source is asked for its
 * count or its rows at the time of each call.
 */
#include "framework/foundation/mapi/MapiTable.h"

#include <algorithm>

namespace foundation {

namespace {

class MemorySource : public MapiTable::Source {
public:
    explicit MemorySource(std::vector<PropRow> rows) : rows_(std::move(rows)) {}
    std::optional<uint32_t> row_count() override { return static_cast<uint32_t>(rows_.size()); }
    bool rows(uint32_t first, uint32_t count, RowSet& out) override {
        // Both ends are clamped to the stored rows, so a window starting past the end adds nothing
        // and still succeeds.
        const size_t begin = std::min<size_t>(first, rows_.size());
        const size_t end = std::min<size_t>(begin + count, rows_.size());
        for (size_t row = begin; row < end; ++row) {
            out.add_row(rows_[row]);
        }
        return true;
    }

private:
    std::vector<PropRow> rows_;
};

}  // namespace

MapiTable::MapiTable(std::unique_ptr<Source> source) : source_(std::move(source)) {}

std::unique_ptr<MapiTable> MapiTable::of_rows(std::vector<PropRow> rows) {
    return std::make_unique<MapiTable>(std::make_unique<MemorySource>(std::move(rows)));
}

HResult MapiTable::get_row_count(uint32_t, uint32_t& count) {
    const auto rows = source_->row_count();
    if (!rows) {
        return mapi::kCallFailed;
    }
    count = *rows;
    return mapi::kOk;
}

HResult MapiTable::seek_row(mapi::Bookmark origin, int32_t rows, int32_t* sought) {
    std::optional<uint32_t> count;
    // The count is needed only to report the move or to find the end, so a Beginning or Current
    // seek without sought is not capped at the row count.
    if (sought || origin == mapi::Bookmark::End) {
        count = source_->row_count();
        if (!count) {
            return mapi::kCallFailed;
        }
    }
    const int64_t start = origin == mapi::Bookmark::Beginning ? 0
                          : origin == mapi::Bookmark::Current ? position_
                                                              : static_cast<int64_t>(*count);
    // Example: with ten rows and position 8, Current +5 gives target 13, capped to 10, so sought
    // is 2; Beginning -3 gives 0.
    int64_t target = std::max<int64_t>(0, start + rows);
    if (count) {
        target = std::min<int64_t>(target, *count);
    }
    if (sought) {
        *sought = static_cast<int32_t>(target - start);
    }
    position_ = target;
    return mapi::kOk;
}

HResult MapiTable::query_rows(int32_t count, uint32_t, RowSet*& out) {
    out = nullptr;
    if (count <= 0) {
        return mapi::kInvalidParameter;
    }
    auto rows = std::make_unique<RowSet>();
    if (!source_->rows(static_cast<uint32_t>(position_), static_cast<uint32_t>(count), *rows)) {
        return mapi::kCallFailed;
    }
    // The position advances by the rows actually returned, so a short read at the end leaves it at
    // the table's end.
    position_ += static_cast<int64_t>(rows->size());
    out = rows.release();
    return mapi::kOk;
}

}  // namespace foundation
