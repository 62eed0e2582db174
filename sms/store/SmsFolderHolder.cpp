/*
 * Holds one SMS folder opened from a MAPI store and serves its row count and its entry ids by row.
 * open finds the folder's entry id through a property of the store and opens it, dropping the
 * earlier folder and its cached window. id answers from a window of up to kWindowRows consecutive
 * rows, fetched together and copied into one buffer with each row's offset and length. A row
 * outside the window fetches a new window that starts at that row. Every count and fetch opens a
 * fresh contents table.
 */
#include "sms/store/SmsFolderHolder.h"

#include <algorithm>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/mapi/MapiBufferGuard.h"
#include "framework/foundation/mapi/RowSetGuard.h"

namespace pellow {

// When the property can't be read, the folder opened before stays, with its window.
void SmsFolderHolder::open(MapiStore& store, uint32_t property) {
    MapiBufferGuard values;
    const HResult result = store.get_props({property}, values.out());
    const EntryId* id = failed(result) || values->values.empty()
                            ? nullptr
                            : values->values.front().binary_value(property);
    if (!id) {
        log_stream() << "Unable to GetProps\n";
        return;
    }
    // The window held rows of the old folder.
    forget_window();
    folder_.reset();
    // After a failed open folder_ is empty, so length and id report failure until the next open.
    if (failed(store.open_entry(*id, folder_))) {
        folder_.reset();
        log_stream() << "Unable to OpenEntry\n";
    }
}

// nullopt, unlike zero, means the count is unknown.
std::optional<int> SmsFolderHolder::length() {
    std::unique_ptr<MapiTable> table;
    if (!folder_ || failed(folder_->get_contents_table(0, table))) {
        log_stream() << "GetContentsTable in get_length failed\n";
        return std::nullopt;
    }
    uint32_t count = 0;
    if (failed(table->get_row_count(0, count))) {
        log_stream() << "GetRowCount failed\n";
        return std::nullopt;
    }
    return static_cast<int>(count);
}

ByteBuffer SmsFolderHolder::id(int index) {
    if (index < 0) {
        return ByteBuffer();
    }
    // A window starting at row 100 with 50 ids serves rows 100 to 149; row 150 fetches a new
    // window from row 150.
    const bool inside = !window_ids_.empty() && index >= window_start_ &&
                        static_cast<size_t>(index - window_start_) < window_ids_.size();
    if (!inside && !fetch_window(index)) {
        return ByteBuffer();
    }
    const IdPlace place = window_ids_[static_cast<size_t>(index - window_start_)];
    // A row without an entry id gives an empty buffer, which the scan skips.
    return place.length < 0 ? ByteBuffer()
                            : ByteBuffer::slice(window_bytes_, place.offset, place.length);
}

void SmsFolderHolder::forget_window() {
    window_bytes_ = ByteBuffer();
    window_ids_.clear();
    window_start_ = 0;
}

// The window is cleared first, so a failed fetch leaves none and the next id call tries again.
bool SmsFolderHolder::fetch_window(int index) {
    forget_window();
    std::unique_ptr<MapiTable> table;
    if (!folder_ || failed(folder_->get_contents_table(0, table))) {
        log_stream() << "GetContentsTable in get_id failed\n";
        return false;
    }
    if (failed(table->seek_row(mapi::Bookmark::Beginning, index, nullptr))) {
        log_stream() << "SeekRow failed\n";
        return false;
    }
    RowSetGuard rows;
    // No rows, as past the last row, counts as failure.
    if (failed(table->query_rows(kWindowRows, 0, rows.out())) || !rows.get() || rows->empty()) {
        log_stream() << "QueryRows failed\n";
        return false;
    }
    std::vector<const EntryId*> ids(rows->size());
    size_t bytes = 0;
    // The first pass sums the id sizes so that all ids fit in one buffer.
    for (size_t r = 0; r < ids.size(); ++r) {
        const auto row = (*rows)[r];
        ids[r] = row.empty() ? nullptr : row.front().binary_value(mapi::kEntryId);
        bytes += ids[r] ? ids[r]->size() : 0;
    }
    window_bytes_ = ByteBuffer(static_cast<int>(bytes));
    window_ids_.resize(ids.size());
    uint8_t* out = bytes > 0 ? window_bytes_.data() : nullptr;
    int offset = 0;
    for (size_t r = 0; r < ids.size(); ++r) {
        // A row without an id keeps the place that resize gave it.
        if (!ids[r]) {
            continue;
        }
        const int length = static_cast<int>(ids[r]->size());
        std::copy(ids[r]->begin(), ids[r]->end(), out + offset);
        window_ids_[r] = {offset, length};
        offset += length;
    }
    window_start_ = index;
    return true;
}

}  // namespace pellow
