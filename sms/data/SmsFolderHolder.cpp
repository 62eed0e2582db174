/*
 * Holds one MAPI folder, opened from an entry-id property of a store, and gives its message count
 * and the entry id of a message by row index. Ids come from a cached window of up to kWindowRows
 * rows of the folder's contents table, starting at the row last asked for outside the window. A
 * request outside the window fetches a new one. open must succeed before length or id give
 * anything but nullopt or an empty buffer.
 */
#include "sms/data/SmsFolderHolder.h"

#include "framework/foundation/core/Log.h"
#include "framework/foundation/messaging/MapiBufferGuard.h"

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
    // The cached rows belong to the previous folder, so they are dropped before the folder is
    // swapped.
    forget_window();
    folder_.reset();
    // On failure folder_ stays empty, so length and id fail until a later open succeeds.
    if (failed(store.open_entry(*id, folder_))) {
        folder_.reset();
        log_stream() << "Unable to OpenEntry\n";
    }
}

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
    // Example: with window_start_ 20 and ten rows held, index 25 reads row 5 of the window, while
    // index 30 or 19 fetches a new window.
    const bool inside = window_.get() && index >= window_start_ &&
                        static_cast<size_t>(index - window_start_) < window_->size();
    if (!inside && !fetch_window(index)) {
        return ByteBuffer();
    }
    const auto row = (*window_)[static_cast<size_t>(index - window_start_)];
    // A row without an entry id yields an empty buffer, the same as a failed fetch.
    const EntryId* id = row.empty() ? nullptr : row.front().binary_value(mapi::kEntryId);
    return id ? ByteBuffer(static_cast<int>(id->size()), id->data()) : ByteBuffer();
}

void SmsFolderHolder::forget_window() {
    window_.out();  // frees the rows held
    window_start_ = 0;
}

bool SmsFolderHolder::fetch_window(int index) {
    forget_window();
    std::unique_ptr<MapiTable> table;
    if (!folder_ || failed(folder_->get_contents_table(0, table))) {
        log_stream() << "GetContentsTable in get_id failed\n";
        return false;
    }
    // Seeking from the beginning to index makes row 0 of the window the row at index.
    if (failed(table->seek_row(mapi::Bookmark::Beginning, index, nullptr))) {
        log_stream() << "SeekRow failed\n";
        return false;
    }
    // An index past the last row gives no rows, which counts as a failure and leaves the window
    // empty.
    if (failed(table->query_rows(kWindowRows, 0, window_.out())) || !window_.get() ||
        window_->empty()) {
        forget_window();
        log_stream() << "QueryRows failed\n";
        return false;
    }
    window_start_ = index;
    return true;
}
