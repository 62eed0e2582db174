#pragma once

namespace foundation {

// Measures elapsed time on the process's clock (platform::clock), for log
// lines and frame timing. The clock counts milliseconds in 64 bits, so a
// stopwatch never sees the tick count wrap.
class Stopwatch {
public:
    // Starts now.
    Stopwatch();
    void restart();
    // Seconds since the start.
    double elapsed() const;
    // Seconds since the start (whole milliseconds), and starts again.
    double lap();

private:
    double start_{0};  // milliseconds of the clock
};

}  // namespace foundation
