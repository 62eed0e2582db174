// Decodes arbitrary bytes as a stored photo into a square box and a box of an
// odd shape. A decoded photo must come back exactly the size of its box.

#include <cstdint>
#include <cstdlib>

#include "framework/foundation/drawing/Photo.h"

using namespace foundation;

namespace {

void decode_into(const ByteBuffer& input, Size box) {
    const auto surface = decode_photo(input, box, 0x1234);
    if (surface && (surface->width != box.width || surface->height != box.height)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 20)) {
        return 0;
    }
    const ByteBuffer input(static_cast<int>(size), data);
    decode_into(input, {48, 48});
    decode_into(input, {7, 13});
    return 0;
}
