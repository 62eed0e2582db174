// Reads arbitrary bytes as a 16-bit BMP. Whatever is read must have sides
// within the surface limit, fit the input it came from, and survive being
// written and read back unchanged.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "framework/foundation/drawing/Bmp565.h"
#include "framework/foundation/io/MemoryReader.h"
#include "framework/foundation/io/MemoryWriter.h"

using namespace foundation;

namespace {

// Aborting makes the fuzzer record the input that broke a rule as a crash.
void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Sides are compared first, so row(y)[x] is only read inside both surfaces.
bool same_pixels(const platform::Surface& a, const platform::Surface& b) {
    if (a.width != b.width || a.height != b.height) {
        return false;
    }
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.row(y)[x] != b.row(y)[x]) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs over 1 MiB (1 << 20 bytes) are skipped.
    if (size > (1u << 20)) {
        return 0;
    }
    MemoryReader reader(ByteBuffer(static_cast<int>(size), data));
    const auto surface = read_bmp_565(reader);
    if (!surface) {
        return 0;
    }
    check(surface->width >= 1 && surface->width <= platform::kMaxSurfaceSide);
    check(surface->height >= 1 && surface->height <= platform::kMaxSurfaceSide);
    // Each pixel takes two bytes after a 54-byte header. So a 4×4 surface needs at least 4*4*2+54
    // = 86 input bytes, and a smaller input must not yield it.
    check(static_cast<size_t>(surface->width) * surface->height * 2 + 54 <= size);

    MemoryWriter writer;
    check(write_bmp_565(*surface, writer));
    // The written size must be exactly the header plus height rows of bmp_row_size(width) bytes,
    // with nothing after the last row.
    check(writer.bytes.size() ==
          static_cast<size_t>(kBmpHeaderSize + surface->height * bmp_row_size(surface->width)));
    MemoryReader again(ByteBuffer(static_cast<int>(writer.bytes.size()), writer.bytes.data()));
    const auto back = read_bmp_565(again);
    // The written bytes must read back to a surface with the same sides and every pixel equal.
    check(back && same_pixels(*surface, *back));
    return 0;
}
