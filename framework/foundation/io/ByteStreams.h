#pragma once

#include <cstdint>

namespace foundation {

// The two binary stream interfaces. Readers and writers report short
// transfers through their counts; nothing here throws.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Copies up to n bytes; returns how many were copied (0..n).
    virtual int read(void* destination, int n) = 0;
    // Moves on by up to n bytes; returns how far it moved.
    virtual int skip(int n) = 0;
    virtual bool is_open() const = 0;
    virtual uint32_t size() = 0;
    virtual bool seek(uint32_t position) = 0;
    virtual uint32_t tell() = 0;
};

class ByteWriter {
public:
    virtual ~ByteWriter() = default;
    // Writes up to n bytes; returns how many were accepted.
    virtual int write(const void* source, int n) = 0;
    virtual bool is_open() const = 0;
};

}  // namespace foundation
