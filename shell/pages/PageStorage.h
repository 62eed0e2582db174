#pragma once

#include <cstdint>
#include <vector>

#include "framework/platform/text/WString.h"
#include "shell/PanemoNamespace.h"
#include "shell/pages/PageFile.h"

namespace panemo {

// Where the home screen's pages are kept: reads the page file and writes
// it whole through a temporary file (0600), so a crash never leaves it half
// written. A file that read but not whole (cut or damaged) is not
// overwritten with the fewer icons it gave until the user changes the pages.
// One that is there but was not read at all (no regular file, no
// permission, larger than kMaxPageFileBytes) is never written over: the
// pages of that run are not saved.
class PageStorage {
public:
    struct Loaded {
        // No file, an empty one or one that was not read: the home screen
        // builds its default page.
        bool empty{true};
        // Every record the file announced was read; false for a file that
        // was not read.
        bool complete{true};
        std::vector<PageRecord> records;
    };

    explicit PageStorage(WString path);

    Loaded load();
    // The pages as they stand once the load placed them; saving these same
    // bytes leaves a file that did not read whole as it is.
    void set_loaded_pages(std::vector<uint8_t> bytes);
    // Writes the bytes of the pages; false when the file could not be
    // written or the pages would not fit in a page file (the old one then
    // stays). Nothing is written over a file that was not read.
    bool save(const std::vector<uint8_t>& bytes);
    // Whether the file on disk is being kept from the pages' bytes.
    bool keeping_file() const { return keep_file_ || refused_; }
    const WString& path() const { return path_; }

private:
    WString path_;
    bool keep_file_{false};
    bool refused_{false};
    bool told_kept_{false};
    std::vector<uint8_t> loaded_pages_;
};

}  // namespace panemo
