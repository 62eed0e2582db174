#pragma once

#include <cstdint>

#include "framework/foundation/io/ByteStreams.h"
#include "framework/platform/text/WString.h"

namespace foundation {

// An unbuffered binary file of the device, both reader and writer. A file
// that does not open is still a usable object whose operations fail softly.
class File : public ByteReader, public ByteWriter {
public:
    // Modes: 0 read an existing file; 1 write, created or truncated; 2 write,
    // created when missing, every write at the end (also when another
    // process wrote meanwhile); any other read and write, created when
    // missing. New files are private to the user (0600).
    File(WStringView path, int mode);
    ~File() override;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    int read(void* destination, int n) override;
    int read_file(void* destination, int n) { return read(destination, n); }
    int skip(int n) override;
    bool is_open() const override { return handle_ != -1; }
    uint32_t size() override;
    bool seek(uint32_t position) override;
    uint32_t tell() override;
    int write(const void* source, int n) override;
    // Pushes the written bytes to storage.
    bool flush();
    void close();

private:
    int handle_{-1};
};

}  // namespace foundation
