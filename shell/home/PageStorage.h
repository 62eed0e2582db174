#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "shell/home/PageFile.h"

// Where the home screen's pages are kept: reads the page file and writes
// it whole through a temporary file (0600), so a crash never leaves it half
// written. A file that is there but did not read whole (cut, damaged or
// unreadable) is not overwritten with the fewer icons it gave until the
// user changes the pages.
class PageStorage {
public:
    struct Loaded {
        // No file, or an empty one: the home screen builds its default page.
        bool empty{true};
        // Every record the file announced was read.
        bool complete{true};
        std::vector<PageRecord> records;
    };

    explicit PageStorage(WString path);

    Loaded load();
    // The pages as they stand once the load placed them; saving these same
    // bytes leaves a file that did not read whole as it is.
    void set_loaded_pages(std::vector<uint8_t> bytes);
    // Writes the bytes of the pages; false when the file could not be
    // written (the old one then stays).
    bool save(const std::vector<uint8_t>& bytes);
    // Whether the file on disk is being kept from the pages' bytes.
    bool keeping_file() const { return keep_file_; }
    const WString& path() const { return path_; }

private:
    WString path_;
    bool keep_file_{false};
    std::vector<uint8_t> loaded_pages_;
};
