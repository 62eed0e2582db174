/*
 * Loads page records and writes the pages back whole. The order is load, then set_loaded_pages,
 * then save, since keep_file_ and the loaded bytes pass from load to save.
 */
#include "shell/home/PageStorage.h"

#include <utility>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/File.h"
#include "framework/foundation/io/FileInfo.h"
#include "framework/foundation/io/RecordEncoding.h"

PageStorage::PageStorage(WString path) : path_(std::move(path)) {}

PageStorage::Loaded PageStorage::load() {
    Loaded loaded;
    loaded_pages_.clear();
    File file(path_, 0);
    const uint32_t size = file.is_open() ? file.size() : 0;
    keep_file_ = false;
    // An existing but empty file counts as no file: it opens, so nothing is kept and the default
    // page may overwrite it.
    if (size == 0) {
        // A file there that cannot be opened is not replaced by the default.
        keep_file_ = !file.is_open() && FileInfo(path_).exists();
        loaded.complete = !keep_file_;
        return loaded;
    }
    loaded.empty = false;
    ByteBuffer bytes(static_cast<int>(size));
    // A short read keeps the file and reports it incomplete, with no records.
    if (read_fully(file, bytes.data(), bytes.length()) != bytes.length()) {
        keep_file_ = true;
        loaded.complete = false;
        return loaded;
    }
    loaded.complete = read_page_file(bytes, loaded.records) == PageFileRead::complete;
    keep_file_ = !loaded.complete;
    return loaded;
}

void PageStorage::set_loaded_pages(std::vector<uint8_t> bytes) {
    loaded_pages_ = std::move(bytes);
}

bool PageStorage::save(const std::vector<uint8_t>& bytes) {
    if (keep_file_) {
        // load cleared the loaded bytes, so before set_loaded_pages only an empty byte vector
        // skips the write. Any other bytes end the keep for later saves too.
        if (bytes == loaded_pages_) {
            log_stream() << "save pages: the file that did not load whole is kept\n";
            return true;
        }
        keep_file_ = false;
        loaded_pages_.clear();
    }
    AtomicFileWriter file(path_);
    const int length = static_cast<int>(bytes.size());
    if (!file.is_open() || file.write(bytes.data(), length) != length || !file.commit()) {
        log_stream() << "save pages failed\n";
        return false;
    }
    return true;
}
