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
//
// Beside them, a change of the menu's level (the root menu, then the
// language level, as taps choose them), once each level was shown:
//   level_change             the rows of the level before bound to the items
//                            of the next
//   level_change_fresh_rows  every row made from the skin anew: the reference
// with the allocations of a change ("allocs"): the owner's items and texts,
// and the rows made from the skin.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <memory>
#include <string>

#include "bench/support/BenchDevice.h"
#include "bench/support/FreshRows.h"
#include "bench/support/ProbeCounters.h"
#include "bench/support/RatioReporter.h"
#include "framework/foundation/app/Application.h"
#include "framework/foundation/drawing/RenderSurface.h"
#include "framework/platform/clock/Clock.h"
#include "framework/platform/clock/VirtualClock.h"
#include "framework/platform/text/Unicode.h"
#include "tests/keyboard_settings/MagnivaScreens.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/FrameAllocations.h"

using namespace foundation;
using namespace magniva;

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

void level_change(benchmark::State& state, bool fresh_rows) {
    const BenchDevice device;
    setenv("OSTREL_DISPLAY", "headless", 1);
    platform::set_clock(std::make_shared<platform::VirtualClock>(1000));
    if (!MagnivaScreens::install()) {
        state.SkipWithError("Magniva's content did not install");
        return;
    }
    {
        Application app(u"Magniva");
        MagnivaScreens magniva(app, kMagnivaSkins[0]);
        if (!magniva.loaded() || !magniva.open(MainForm::kRootMenu)) {
            state.SkipWithError("the menu did not open");
            return;
        }
        SoftkeyMenu& menu = magniva.form().menu();
        FreshRows fresh(menu);
        if (fresh_rows) {
            fresh.serve(*menu.list());
        }
        RenderSurface surface(Size{480, 640});
        const auto change = [&](const WChar* level) {
            magniva.open(level);
            for (int frame = 0; frame < 3; ++frame) {
                app.tick(0.05);
                app.paint(surface);
            }
        };
        change(u"Language");
        change(MainForm::kRootMenu);
        size_t allocations = 0;
        for (auto _ : state) {
            const AllocationCounter counter;
            change(u"Language");
            change(MainForm::kRootMenu);
            allocations += counter.count();
        }
        state.counters["allocs"] =
            static_cast<double>(allocations) / (2.0 * static_cast<double>(state.iterations()));
    }
    platform::set_clock(nullptr);
}

void level_change(benchmark::State& state) {
    level_change(state, false);
}
void level_change_fresh_rows(benchmark::State& state) {
    level_change(state, true);
}
BENCHMARK(level_change)->Unit(benchmark::kMillisecond);
BENCHMARK(level_change_fresh_rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return run_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        reporter.print_ratio("menu level change", "level_change", "level_change_fresh_rows",
                             "rows made afresh");
        std::printf("info  allocs per level change %8.1f, rows made afresh %.1f\n",
                    reporter.counter("level_change", "allocs"),
                    reporter.counter("level_change_fresh_rows", "allocs"));
    });
}
