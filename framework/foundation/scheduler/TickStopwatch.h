#pragma once

#include <cstdint>

namespace foundation {

// The plainer stopwatch of Pellow's start-up timing: whole milliseconds of the
// 32-bit tick count.
class TickStopwatch {
public:
    TickStopwatch();
    void restart();
    uint32_t elapsed_ms() const;
    // Milliseconds since the start, and starts again.
    uint32_t lap_ms();

private:
    uint32_t start_{0};
};

}  // namespace foundation
