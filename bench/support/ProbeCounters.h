#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>

#include "framework/foundation/core/Point.h"
#include "tests/support/FrameAllocations.h"

// Runs the frame allocation probe over the screen on top, once before the
// timed runs and once a run, and puts the first run's allocations in the
// run's counters: "allocs_per_frame" and each kind of frame's sum.
template <typename ListPoint>
void measure_frame_allocations(benchmark::State& state, FrameAllocationProbe& probe,
                               ListPoint list_point) {
    const FrameAllocations first = probe.measure(list_point());
    for (auto _ : state) {
        probe.measure(list_point());
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(first.total()) / std::max(1, first.frames);
    state.counters["settling"] = static_cast<double>(first.settling);
    state.counters["resting"] = static_cast<double>(first.resting);
    state.counters["press"] = static_cast<double>(first.press);
    state.counters["drag"] = static_cast<double>(first.drag);
}
