#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "framework/foundation/mapi/MapiTypes.h"
#include "framework/foundation/mapi/RowSet.h"

namespace foundation {

// A table of rows with a current position: the store list, a folder's
// contents, a message's recipients.
class MapiTable {
public:
    // Where the rows come from.
    class Source {
    public:
        virtual ~Source() = default;
        virtual std::optional<uint32_t> row_count() = 0;
        // Up to `count` rows from row `first`; fewer at the end.
        virtual bool rows(uint32_t first, uint32_t count, RowSet& out) = 0;
    };

    explicit MapiTable(std::unique_ptr<Source> source);
    // A table of rows held in memory.
    static std::unique_ptr<MapiTable> of_rows(std::vector<PropRow> rows);

    HResult get_row_count(uint32_t flags, uint32_t& count);
    // Moves the position by `rows` from the bookmark. The rows actually moved
    // are counted only when `sought` is given (counting costs a table scan).
    HResult seek_row(mapi::Bookmark origin, int32_t rows, int32_t* sought);
    // The next `count` rows from the position, which moves past them; an
    // empty row set at the end of the table.
    HResult query_rows(int32_t count, uint32_t flags, RowSet*& out);

private:
    std::unique_ptr<Source> source_;
    int64_t position_ = 0;
};

}  // namespace foundation
