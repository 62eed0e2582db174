/*
 * Moves a position through the shared buffer's bytes. read copies and advances, while skip only
 * advances; both are clamped to what remains. seek sets the position anywhere from 0 to the
 * length.
 */
#include "framework/foundation/io/MemoryReader.h"

#include <algorithm>
#include <cstring>

namespace foundation {

int MemoryReader::read(void* destination, int n) {
    const int count = std::min(n, remaining());
    // This covers a negative n as well as a reader already at the end.
    if (count <= 0) {
        return 0;
    }
    std::memcpy(destination, bytes_ + position_, static_cast<size_t>(count));
    position_ += count;
    return count;
}

int MemoryReader::skip(int n) {
    const int moved = std::min(n, remaining());
    if (moved <= 0) {
        return 0;
    }
    position_ += moved;
    return moved;
}

bool MemoryReader::seek(uint32_t position) {
    if (position > static_cast<uint32_t>(buffer_.length())) {
        return false;
    }
    position_ = static_cast<int>(position);
    return true;
}

}  // namespace foundation
