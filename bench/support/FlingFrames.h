#pragma once

// A kinetic list flung from end to end and back, frame after frame: each
// frame is timed, and its allocations are counted apart for the frames that
// keep their rows and for those that bring rows in (and how many they bring),
// and over all frames ("frame_allocs" a frame, "allocs" in all).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "framework/skin/elements/vlist/VList.h"
#include "tests/support/AllocationCounter.h"

// The list is flicked again below this speed (pixels a second).
constexpr double kReflingSpeed = 300.0;

// `flick`(direction) throws the list: a positive direction toward its first
// row, a negative one toward its last; `frame`() runs and draws one frame.
// The run starts toward `direction` and turns at either end.
template <typename Flick, typename Frame>
void measure_fling_frames(benchmark::State& state, skin::VList& list, int direction, Flick flick,
                          Frame frame) {
    size_t still_allocs = 0;
    size_t row_allocs = 0;
    int still_frames = 0;
    int row_frames = 0;
    int rows_made = 0;
    int passes = 0;
    for (auto _ : state) {
        if (std::abs(list.velocity()) < kReflingSpeed) {
            state.PauseTiming();
            const bool turned =
                direction > 0 ? list.row_above() == -1 : list.row_after() == list.count();
            if (turned) {
                direction = -direction;
                ++passes;
            }
            flick(direction);
            state.ResumeTiming();
        }
        const int above = list.row_above();
        const int after = list.row_after();
        const AllocationCounter counter;
        frame();
        const size_t made = counter.count();
        if (above == list.row_above() && after == list.row_after()) {
            still_allocs += made;
            ++still_frames;
        } else {
            row_allocs += made;
            ++row_frames;
            rows_made +=
                std::max(0, above - list.row_above()) + std::max(0, list.row_after() - after);
        }
    }
    state.counters["still_frames"] = still_frames;
    state.counters["still_allocs"] = static_cast<double>(still_allocs) / std::max(1, still_frames);
    state.counters["row_frames"] = row_frames;
    state.counters["row_allocs"] = static_cast<double>(row_allocs) / std::max(1, row_frames);
    state.counters["allocs_per_row"] = static_cast<double>(row_allocs) / std::max(1, rows_made);
    // Every frame, those that bring rows in and those that do not: in all
    // ("allocs") and a frame.
    state.counters["allocs"] = static_cast<double>(still_allocs + row_allocs);
    state.counters["frame_allocs"] =
        static_cast<double>(still_allocs + row_allocs) / std::max(1, still_frames + row_frames);
    state.counters["rows_per_frame"] =
        static_cast<double>(rows_made) / std::max(1, still_frames + row_frames);
    state.counters["passes"] = passes;
}
