#pragma once

#include <cstdint>

namespace foundation {

// An operation on destination pixels alone (solid colour, fade), one span at a
// time. Operations keep no state while drawing.
class FillOp {
public:
    virtual ~FillOp() = default;

    virtual void fill_span(uint16_t* first, uint16_t* end) const = 0;
};

}  // namespace foundation
