#include "shell/pages/PageStorage.h"

#include <string>
#include <utility>

#include "framework/foundation/core/Log.h"
#include "framework/foundation/io/AtomicFileWriter.h"
#include "framework/foundation/io/ByteBuffer.h"
#include "framework/foundation/io/WholeFile.h"

namespace panemo {

PageStorage::PageStorage(WString path) : path_(std::move(path)) {}

PageStorage::Loaded PageStorage::load() {
    Loaded loaded;
    loaded_pages_.clear();
    keep_file_ = false;
    refused_ = false;
    told_kept_ = false;
    WholeFile file = read_whole_file(path_, kMaxPageFileBytes);
    if (file.refused()) {
        // Something is there that is no page file to read (a FIFO, a
        // folder, a file without permission or far too large): the pages
        // start as the default, and what is there is never written over.
        refused_ = true;
        loaded.complete = false;
        log_stream() << "load pages: " << path_
                     << " was not read; it is kept and the pages are not saved\n";
        return loaded;
    }
    if (!file.read() || file.bytes.empty()) {
        return loaded;
    }
    loaded.empty = false;
    const ByteBuffer bytes(static_cast<int>(file.bytes.size()), file.bytes.data());
    file.bytes = std::string();
    loaded.complete = read_page_file(bytes, loaded.records) == PageFileRead::complete;
    keep_file_ = !loaded.complete;
    return loaded;
}

void PageStorage::set_loaded_pages(std::vector<uint8_t> bytes) {
    loaded_pages_ = std::move(bytes);
}

bool PageStorage::save(const std::vector<uint8_t>& bytes) {
    if (refused_) {
        if (!told_kept_) {
            log_stream() << "save pages: " << path_ << " was not read and is kept as it is\n";
            told_kept_ = true;
        }
        return true;
    }
    if (bytes.size() > kMaxPageFileBytes) {
        // The next start would refuse such a file: the one there stays.
        log_stream() << "save pages: the pages are larger than a page file may be\n";
        return false;
    }
    if (keep_file_) {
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

}  // namespace panemo
