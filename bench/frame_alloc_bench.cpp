// Heap allocations a frame of each of Magniva's screens makes once it is
// built: the frames the frame allocation test runs (the end of the screen's
// transition, rest, a press on its list, a drag with fling), counted with
// the same counter. The goal is 0 for every screen; a resident program must
// not allocate while it only shows what it has. The time is that of the
// whole run of frames.
//
// Printed per screen: allocs_per_frame, and the allocations of each kind of
// frame (settling, resting, press, drag) in the first run, the one right
// after the screen was built.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/ProbeCounters.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/text/Unicode.h"
#include "tests/keyboard_settings/MagnivaScreens.h"
#include "tests/support/FrameAllocations.h"

namespace {

void magniva_screen(benchmark::State& state, const MagnivaSkin& skin, const WChar* screen) {
    const BenchDevice device;
    setenv("OSTREL_DISPLAY", "headless", 1);
    platform::set_clock(std::make_shared<platform::VirtualClock>(1000));
    if (!MagnivaScreens::install()) {
        state.SkipWithError("Magniva's content did not install");
        return;
    }
    {
        Application app(u"Magniva");
        MagnivaScreens magniva(app, skin);
        if (!magniva.loaded() || !magniva.open(screen)) {
            state.SkipWithError("the screen did not open");
            return;
        }
        RenderSurface surface(Size{480, 640});
        FrameAllocationProbe probe(app, surface);
        measure_frame_allocations(state, probe, [&] { return magniva.list_point(); });
    }
    platform::set_clock(nullptr);
}

const bool registered = [] {
    for (const MagnivaSkin& skin : kMagnivaSkins) {
        for (const WChar* screen : kMagnivaScreens) {
            const std::string name = platform::utf16_to_utf8(WString(skin.skin)) + "/" +
                                     platform::utf16_to_utf8(WString(screen));
            benchmark::RegisterBenchmark(name.c_str(), magniva_screen, skin, screen)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
