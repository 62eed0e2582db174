#pragma once

#include <filesystem>
#include <string>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// Rewrites a whole file so that a crash or a full disk never leaves it half
// written: the bytes go to a temporary file beside it, which commit() syncs
// and renames over the target. Without commit() the target stays as it was.
// A writer that is killed leaves its temporary file behind; the next writer
// of the same target deletes those whose writing process no longer runs.
class AtomicFileWriter : public ByteWriter {
public:
    explicit AtomicFileWriter(WStringView path);
    ~AtomicFileWriter() override;
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    int write(const void* source, int n) override;
    bool is_open() const override { return handle_ != -1; }
    // False when any write fell short or the file could not be made durable;
    // the target is then unchanged.
    bool commit();
    // The permissions the target gets (0600 unless changed).
    void set_mode(unsigned mode) { mode_ = mode; }

private:
    void discard();

    std::filesystem::path target_;
    std::string temp_;
    int handle_{-1};
    bool failed_{false};
    unsigned mode_{0600};
};

}  // namespace foundation
