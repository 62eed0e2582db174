#pragma once

#include "framework/foundation/io/File.h"
#include "framework/foundation/io/OutputStream.h"

namespace foundation {

// Wide text into a UTF-16LE file that starts with a byte-order mark. Line ends
// are written as the text carries them.
class TextFileWriter : public OutputStream {
public:
    // Opens the file with the modes of File; a new or empty file gets FF FE
    // first. A file that does not open gives a writer whose writes fail
    // silently (see failed()).
    TextFileWriter(WStringView path, int mode);

    void write(const WChar* first, const WChar* last) override;
    void flush() override;
    bool is_open() const { return file_.is_open(); }
    // True once any write did not reach the file entirely.
    bool failed() const { return failed_; }

private:
    File file_;
    bool failed_{false};
};

}  // namespace foundation
