#include "framework/foundation/pixel_ops/CopyOps.h"

#include <cstring>

void CopyOp::copy_span(uint16_t* first, uint16_t* end, const uint16_t* source, int /*source_x*/,
                       int /*source_y*/) const {
    if (end > first) {
        std::memmove(first, source, static_cast<size_t>(end - first) * sizeof(uint16_t));
    }
}
