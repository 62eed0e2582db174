#pragma once

#include <set>
#include <string>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// A zip archive written entry by entry: the frame recorder stores one bitmap
// per frame this way. Writes go to the entry opened last.
class ZipArchiveWriter : public ByteWriter {
public:
    // Creates a new archive at a device path, replacing any old one; the file
    // is private to the user. is_open() tells whether that worked.
    explicit ZipArchiveWriter(WStringView path);
    // Closes the open entry and the archive with the comment "no comment".
    ~ZipArchiveWriter() override;
    ZipArchiveWriter(const ZipArchiveWriter&) = delete;
    ZipArchiveWriter& operator=(const ZipArchiveWriter&) = delete;

    // Closes the previous entry and opens a new deflated one ("/" separates
    // folders; each folder becomes an entry of its own once).
    bool open_entry(const std::string& name);
    int write(const void* source, int n) override;
    bool is_open() const override { return archive_ != nullptr; }
    bool flush() { return true; }

private:
    bool add_entry(const std::string& name);
    void close_entry();

    void* archive_{nullptr};
    bool entry_open_{false};
    std::set<std::string> folders_;
};

}  // namespace foundation
